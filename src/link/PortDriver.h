#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/CommResult.h"
#include "platform/SerialDevice.h"

namespace kv8::link {

inline constexpr int kPortCount = 10;
inline constexpr uint32_t kReceiveBufferBytes = 512;
inline constexpr uint32_t kTransmitBufferBytes = 256;

// Line discipline of every open port: a read of n bytes ends on n bytes, on a 15 ms gap after
// data, or after 250 + n ms; a short exception reply ends early through the gap.
inline constexpr uint32_t kLineSettingsLength = 28;  // size of the Windows device-control block
inline constexpr platform::Timeouts kPortTimeouts = {.readIntervalMs = 15,
                                                     .readTotalMultiplierMs = 1,
                                                     .readTotalConstantMs = 250,
                                                     .writeTotalMultiplierMs = 1,
                                                     .writeTotalConstantMs = 250};
inline constexpr uint32_t kReceiveQueueBytes = 8 * 1024;
inline constexpr uint32_t kTransmitQueueBytes = 8 * 1024;

struct PortRecord {
  std::unique_ptr<platform::SerialDevice> handle;  // meaningful only while open
  uint8_t open = 0;
  std::string name;        // as the system lists it; longer than the 5 characters of old allowed
  std::string devicePath;  // what the platform opens for the name
  platform::LineSettings lineSettings;
  platform::Timeouts timeouts;
  std::array<uint8_t, kReceiveBufferBytes> receiveBuffer{};
  uint32_t bytesRead = 0;
  std::array<uint8_t, kTransmitBufferBytes> transmitBuffer{};
  uint32_t bytesWritten = 0;
  // Why the last open failed; kept until the next open.
  platform::OpenFailure openFailure;
  // 1 while a port that was in use has gone away (its device hung up, or its reopen after a bad
  // reply failed): the record is closed and the poll cycle tries to open it again. A successful
  // open or close clears it.
  uint8_t lost = 0;
};

// The serial port driver: a table of ports, opened with a fixed line discipline, timeouts and
// queue sizes; the four line settings; raw writes and the boot loader's acknowledgement read.
class PortDriver {
 public:
  explicit PortDriver(platform::SerialSystem& system) : system_(system) {}

  CommResult OpenPort(int port);
  CommResult ClosePort(int port);
  CommResult SetPortName(std::string_view name, int port);
  CommResult SetBaudRate(int32_t baud, int port);
  CommResult SetByteSize(uint8_t bits, int port);
  CommResult SetParity(uint8_t code, int port);
  CommResult SetStopBits(uint8_t code, int port);
  CommResult ReadAcknowledge(int port, uint32_t count);
  // What ReadAcknowledge makes of the receive buffer as it stands.
  CommResult JudgeAcknowledge(int port, uint32_t count) const;
  CommResult WriteRawBytes(uint32_t count, const uint8_t* buffer, int port);
  // One platform read of `count` bytes into the port's receive buffer, its length in bytesRead.
  // 0, or kReadCallFailed (also for a count beyond the buffer, which is refused unread).
  CommResult ReadIntoReceiveBuffer(int port, uint32_t count);
  // One platform read that adds bytes to what the receive buffer holds until it holds `count`,
  // waiting at most `withinMs` in all however the bytes come (no gap rule): for the fast link,
  // which keeps its own deadline. 0, or kReadCallFailed as ReadIntoReceiveBuffer.
  CommResult ReadOnWithin(int port, uint32_t count, uint32_t withinMs);
  // The receive buffer counts as empty.
  void ForgetReceived(int port);
  // Drops whatever the port received and nobody read; 0, or kReadCallFailed.
  CommResult DiscardInput(int port);
  // The ports the system offers, sorted as text without regard to case; one list reused by every
  // call.
  const std::vector<std::string>& ListSerialPorts();
  // The names offered when the system lists no port.
  std::vector<std::string> ConventionalPorts() const { return system_.ConventionalPorts(); }

  // The entry of `port`, or null for an index outside the table.
  const PortRecord* Record(int port) const;
  // The port the exchanges use; always one of the table.
  int CurrentPort() const { return currentPort_; }
  const PortRecord& CurrentRecord() const { return ports_[static_cast<size_t>(currentPort_)]; }
  // An index outside the table is ignored.
  void SelectPort(int port);

  // A lost port is closed and no longer wanted back (a new connect, a disconnect).
  void ForgetLoss(int port);
  // The port went away, or would not open again: the poll cycle keeps trying it.
  void MarkLost(int port);

 private:
  // The framing fills the transmit buffer and reads the receive buffer of the record in use.
  friend class RtuFraming;
  friend struct LinkProbe;  // tests only: sets up states the line cannot cheaply produce

  PortRecord* MutableRecord(int port);
  // A failed call on a device that has gone away closes the record and marks it lost.
  CommResult Failed(PortRecord& record, CommResult result);

  platform::SerialSystem& system_;
  std::vector<std::string> portList_;
  std::array<PortRecord, kPortCount> ports_;
  int currentPort_ = 0;
};

}  // namespace kv8::link
