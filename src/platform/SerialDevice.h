#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv8::platform {

enum class ModemLineControl : uint8_t { Disable, Enable, Handshake };

// The line settings block of a serial device, shaped like the Windows device-control block the
// port driver was designed against: the four line settings plus the line-discipline flags.
struct LineSettings {
  uint32_t length = 0;  // size of the block as the platform knows it; the driver sets 28
  uint32_t baudRate = 9600;
  bool binary = true;
  bool parityCheck = false;
  bool outxCtsFlow = false;
  bool outxDsrFlow = false;
  bool dsrSensitivity = false;
  bool txContinueOnXoff = false;
  bool outX = false;
  bool inX = false;
  bool errorChar = false;
  bool nullStrip = false;
  bool abortOnError = false;
  ModemLineControl dtrControl = ModemLineControl::Disable;
  ModemLineControl rtsControl = ModemLineControl::Disable;
  uint8_t byteSize = 8;
  uint8_t parity = 0;    // 0 none, 1 odd, 2 even
  uint8_t stopBits = 0;  // 0 one, 1 one and a half, 2 two

  bool operator==(const LineSettings&) const = default;
};

// Bits one character takes on the wire: start bit, data bits, parity bit, stop bits.
inline int BitsPerCharacter(const LineSettings& settings) {
  return 1 + settings.byteSize + (settings.parity != 0 ? 1 : 0) + (settings.stopBits == 2 ? 2 : 1);
}

// A read returns when `count` bytes arrived, when more than readIntervalMs pass between two bytes,
// or after readTotalConstantMs + readTotalMultiplierMs * count in all.
struct Timeouts {
  uint32_t readIntervalMs = 0;
  uint32_t readTotalMultiplierMs = 0;
  uint32_t readTotalConstantMs = 0;
  uint32_t writeTotalMultiplierMs = 0;
  uint32_t writeTotalConstantMs = 0;

  bool operator==(const Timeouts&) const = default;
};

// One open serial device (a handle). Every call reports success or failure only; a read that
// times out is a success that delivered fewer bytes.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual bool GetLineSettings(LineSettings& settings) = 0;
  virtual bool SetLineSettings(const LineSettings& settings) = 0;
  virtual bool GetTimeouts(Timeouts& timeouts) = 0;
  virtual bool SetTimeouts(const Timeouts& timeouts) = 0;
  virtual bool SetQueueSizes(uint32_t receiveBytes, uint32_t transmitBytes) = 0;
  virtual bool Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) = 0;
  virtual bool Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) = 0;
  // Drops every byte received and not yet read; bytes still on their way arrive afterwards.
  virtual bool DiscardInput() = 0;
  // On false the platform refused and the device stays open and usable.
  virtual bool Close() = 0;
  // True once a read or write found the device gone (hang-up, adapter unplugged): the handle is
  // dead for good, and only closing it and opening the port again can bring the line back.
  virtual bool Gone() const = 0;
};

// Why an open failed, as far as the system tells.
enum class OpenFailureReason : uint8_t { None, NoSuchPort, Busy, PermissionDenied, NotSerial };

struct OpenFailure {
  OpenFailureReason reason = OpenFailureReason::None;
  int holderPid = 0;  // for Busy: the process holding the port, 0 when the system does not say
};

// The operating system's serial ports.
class SerialSystem {
 public:
  virtual ~SerialSystem() = default;
  // The path the platform opens for a port name as the user sees it.
  virtual std::string DevicePath(const std::string& portName) const = 0;
  // Opens for reading and writing, exclusively; null when the device is missing or in use, with
  // the reason in `failure` when one is given.
  virtual std::unique_ptr<SerialDevice> Open(const std::string& devicePath,
                                             OpenFailure* failure = nullptr) = 0;
  // The port names the system offers, in no particular order.
  virtual std::vector<std::string> ListPorts() = 0;
  // The names offered when the system lists none.
  virtual std::vector<std::string> ConventionalPorts() const = 0;
};

}  // namespace kv8::platform
