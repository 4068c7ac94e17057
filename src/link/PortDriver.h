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
  CommResult WriteRawBytes(uint32_t count, const uint8_t* buffer, int port);
  // The ports the system offers, sorted as text without regard to case; one list reused by every
  // call.
  const std::vector<std::string>& ListSerialPorts();
  // The names offered when the system lists no port.
  std::vector<std::string> ConventionalPorts() const { return system_.ConventionalPorts(); }

  std::array<PortRecord, kPortCount> PortTable;
  int CurrentPort = 0;

 private:
  platform::SerialSystem& system_;
  std::vector<std::string> portList_;
};

}  // namespace kv8::link
