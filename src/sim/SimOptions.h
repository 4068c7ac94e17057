#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/DriveResponder.h"
#include "sim/FaultInjector.h"

namespace kv8::sim {

// One drive on the simulated line.
struct DriveOptions {
  uint8_t node = 1;
  // Served over another drive at the same address (--collide): both answer, and the replies
  // overlap on the line.
  bool collides = false;
  uint8_t modelCode = 16;
  uint8_t hardwareVersion = 1;
  uint16_t softwareVersion = 0x0105;
  std::vector<FaultRule> faults;
  std::optional<std::string> stateFile;
  double speedFactor = 1.0;
  std::vector<uint16_t> alarms;     // alarm bits raised at start
  std::vector<int> sensorFaults;    // encoder sensors (1 to 24) that fail
  std::vector<int> sensorGlitches;  // encoder sensors that misread now and then
};

// The command line of kv8-sim: the line, and the drives on it (always at least one). The options
// before the first --node describe the first drive, whose address that --node sets; each further
// --node or --collide starts another drive, and the drive options after it are that drive's.
struct SimOptions {
  std::optional<std::string> linkPath;
  LineFormat line;
  bool log = false;
  uint64_t seed = 0x4B5638u;
  bool help = false;
  std::vector<DriveOptions> drives = std::vector<DriveOptions>(1);
};

struct SimOptionsResult {
  SimOptions options;
  std::string error;  // empty when the command line was understood
};

SimOptionsResult ParseSimOptions(std::span<const std::string> arguments);

// "KIND[=PARAMETER][:RATE|:xCOUNT]", e.g. "badcrc:0.01", "silent:x3", "exception=2", "delay=300".
std::optional<FaultRule> ParseFaultRule(std::string_view text);

std::string SimUsage();

// The DIP-switch position the drive reports for a baud rate.
uint16_t BaudRateSwitchFor(uint32_t baudRate);

}  // namespace kv8::sim
