#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace kv8::platform {

// A serial line in virtual time between the tool's device and a peer (a simulated drive or a
// script). Bytes take their wire time at the device's line settings; the read rule of the timeouts
// block is applied in virtual time, running whatever the clock has scheduled meanwhile.
class FakeLine {
 public:
  enum class Setting { BaudRate, ByteSize, Parity, StopBits };
  // Called when the last byte of one device write has left the wire, with the settings it was
  // sent at (a peer listening at other settings would not understand it).
  using PeerReceiver = std::function<void(std::span<const uint8_t> bytes, const LineSettings&)>;

  explicit FakeLine(VirtualClock& clock) : clock_(clock) {}

  void SetPeer(PeerReceiver receiver) { peer_ = std::move(receiver); }
  // The peer transmits: the bytes arrive one character time apart, after any transmission of the
  // peer still on the wire, the first one character time after it starts.
  void TransmitToDevice(std::span<const uint8_t> bytes);
  // When the last byte the peer has sent so far arrives; the line is idle from then on.
  Duration PeerIdleAt() const { return peerTransmitFreeAt_; }
  // Time of one character at the device's current settings.
  Duration CharacterTime() const;

  // Failure injection.
  // Opens then fail as for a missing device.
  void RefuseOpen(bool refuse) { refuseOpen_ = refuse; }
  void RefuseSetting(Setting setting, bool refuse);
  void FailWrites(bool fail) { failWrites_ = fail; }
  void FailReads(bool fail) { failReads_ = fail; }
  void RefuseClose(bool refuse) { refuseClose_ = refuse; }
  // The port goes away as a pulled USB adapter does: the open device is dead for good (its reads
  // and writes fail as after a hang-up), every open fails as for a missing port, and what was on
  // the wire and the line settings are lost. Replug makes the port openable again.
  void Unplug();
  void Replug() { unplugged_ = false; }

  bool IsOpen() const { return open_; }
  int OpenCount() const { return openCount_; }
  const LineSettings& DeviceSettings() const { return settings_; }
  const Timeouts& DeviceTimeouts() const { return timeouts_; }

 private:
  friend class FakeSerialDevice;
  friend class FakeSerialSystem;
  struct Arrival {
    uint8_t byte;
    Duration time;
  };

  bool Open(OpenFailure* failure);
  bool Close();
  bool SetLineSettings(const LineSettings& settings);
  bool Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead);
  bool Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten);
  // What has arrived by now and was not read is lost; what is still on the wire arrives later.
  void DropArrivedBytes();

  VirtualClock& clock_;
  PeerReceiver peer_;
  LineSettings settings_;
  Timeouts timeouts_;
  std::deque<Arrival> toDevice_;
  Duration deviceTransmitFreeAt_{0};
  Duration peerTransmitFreeAt_{0};
  std::map<Setting, bool> refusedSettings_;
  bool refuseOpen_ = false;
  bool failWrites_ = false;
  bool failReads_ = false;
  bool refuseClose_ = false;
  bool unplugged_ = false;
  // Counts the unplugs: a device opened before the last one is dead.
  int plugging_ = 0;
  bool open_ = false;
  int openCount_ = 0;
};

class FakeSerialDevice final : public SerialDevice {
 public:
  explicit FakeSerialDevice(FakeLine& line) : line_(line), plugging_(line.plugging_) {}
  bool GetLineSettings(LineSettings& settings) override;
  bool SetLineSettings(const LineSettings& settings) override;
  bool GetTimeouts(Timeouts& timeouts) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  bool SetQueueSizes(uint32_t receiveBytes, uint32_t transmitBytes) override;
  bool Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) override;
  bool Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) override;
  bool DiscardInput() override;
  bool Close() override;
  bool Gone() const override { return plugging_ != line_.plugging_; }

 private:
  // Usable: neither closed nor unplugged since it was opened.
  bool Live() const { return !closed_ && !Gone(); }

  FakeLine& line_;
  int plugging_;
  bool closed_ = false;
};

// Serial ports in virtual time: each name is one FakeLine; a port name is its own device path.
class FakeSerialSystem final : public SerialSystem {
 public:
  explicit FakeSerialSystem(VirtualClock& clock) : clock_(clock) {}

  FakeLine& AddLine(const std::string& name);
  FakeLine* Line(const std::string& name);
  // The names ListPorts reports; by default the names of the lines, in the order added.
  void SetListedPorts(std::vector<std::string> names) { listed_ = std::move(names); }

  std::string DevicePath(const std::string& portName) const override { return portName; }
  std::unique_ptr<SerialDevice> Open(const std::string& devicePath,
                                     OpenFailure* failure = nullptr) override;
  std::vector<std::string> ListPorts() override;
  std::vector<std::string> ConventionalPorts() const override;

 private:
  VirtualClock& clock_;
  std::vector<std::pair<std::string, std::unique_ptr<FakeLine>>> lines_;
  std::optional<std::vector<std::string>> listed_;
};

}  // namespace kv8::platform
