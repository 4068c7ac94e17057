#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/CommResult.h"
#include "link/PortDriver.h"
#include "platform/SerialDevice.h"

// Opening the line to the drive: the one sequence the serial panel, the firmware transfer and
// kv8ctl use, in the order the port takes it (name, open, then the four settings).
namespace kv8::drive {

struct LineSetup {
  std::string portName;
  int32_t baudRate = 0;
  uint8_t byteSize = 8;
  uint8_t parityCode = 0;  // 0 none, 1 odd, 2 even
  // As the port takes it (0 one, 2 two); none leaves the port's setting as it stands.
  std::optional<uint8_t> stopBitsCode;
};

struct LineOpening {
  link::CommResult opened = link::kCommOk;      // naming and opening the port
  link::CommResult configured = link::kCommOk;  // the line settings, only on an open port
  platform::OpenFailure failure;                // why the open failed, when it did

  bool Good() const { return opened == link::kCommOk && configured == link::kCommOk; }
};

// Closes `port` when it is open, names it, opens it and applies the line settings. A port
// whose settings were refused is left open: whether to go on is the caller's choice.
LineOpening OpenLine(link::PortDriver& driver, int port, const LineSetup& setup);

}  // namespace kv8::drive
