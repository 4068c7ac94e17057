#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/SerialDevice.h"
#include "sim/BootLoader.h"
#include "sim/DriveModel.h"
#include "sim/FaultInjector.h"
#include "sim/SilenceFramer.h"
#include "sim/Transmission.h"

namespace kv8::sim {

// The character format a receiver listens at. A frame sent at another baud rate, data size or
// parity arrives as noise; stop bits do not matter to a receiver.
struct LineFormat {
  uint32_t baudRate = 9600;
  uint8_t byteSize = 8;
  uint8_t parity = 2;    // 0 none, 1 odd, 2 even
  uint8_t stopBits = 0;  // 0 one, 2 two

  bool Understands(const platform::LineSettings& sent) const {
    return sent.baudRate == baudRate && sent.byteSize == byteSize && sent.parity == parity;
  }
  int BitsPerCharacter() const {
    return 1 + byteSize + (parity != 0 ? 1 : 0) + (stopBits == 2 ? 2 : 1);
  }
};

// The boot loader always listens at 9600 baud, 8 data bits, even parity.
inline constexpr LineFormat kBootLoaderLine{9600, 8, 2, 0};

// The drive as seen from the line: the Modbus slave or, after the boot entry, the boot loader,
// with the faults chosen for this run. Both fronts (in-process and pseudo-terminal) hand it the
// frames they cut from the line.
class DriveResponder {
 public:
  using EventSink = std::function<void(const std::string&)>;

  explicit DriveResponder(DriveModel& model) : model_(model) {}

  void SetNode(uint8_t node) { node_ = node; }
  uint8_t Node() const { return node_; }
  void SetModbusLine(const LineFormat& format) { modbusLine_ = format; }
  const LineFormat& ModbusLine() const { return modbusLine_; }
  // The format the drive listens at now.
  const LineFormat& ListeningAt() const {
    return bootLoaderActive_ ? kBootLoaderLine : modbusLine_;
  }

  FaultInjector& Faults() { return faults_; }

  void EnterBootLoader();
  // Back to Modbus without an update (as after a power cycle).
  void LeaveBootLoader() { bootLoaderActive_ = false; }
  bool InBootLoader() const { return bootLoaderActive_; }
  // Power off and on again: dead for a second, then the Modbus slave as at power-on.
  void PowerCycle();
  // The byte the boot loader answers each record with; nothing for a boot loader that never
  // answers.
  void SetBootAck(std::optional<uint8_t> ack) { bootAck_ = ack; }
  const BootLoader& Loader() const { return bootLoader_; }

  // Reports what the drive does besides answering (boot loader entered, update complete, ...).
  void SetEventSink(EventSink sink) { events_ = std::move(sink); }

  // The answer to one frame, or nothing. `sentWith`: the settings the frame was sent at, or null
  // on a line that cannot tell (a pseudo-terminal).
  std::optional<Transmission> OnFrame(const ReceivedFrame& frame,
                                      const platform::LineSettings* sentWith);

 private:
  std::optional<Transmission> OnModbusFrame(const ReceivedFrame& frame);
  std::optional<Transmission> OnBootRecord(const ReceivedFrame& frame);
  void Report(const std::string& text) const {
    if (events_) events_(text);
  }

  DriveModel& model_;
  uint8_t node_ = 1;
  LineFormat modbusLine_;
  FaultInjector faults_;
  bool bootLoaderActive_ = false;
  std::optional<uint8_t> bootAck_ = '$';
  BootLoader bootLoader_;
  EventSink events_;
};

}  // namespace kv8::sim
