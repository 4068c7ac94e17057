#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv8::tools {

enum class CtlCommand {
  ReadHolding,
  ReadInput,
  Write,
  WriteLong,
  WriteMultiple,
  Identity,
  State,
  Backup,
  Diff,
  Restore,
  Scan,
  Watch,
  Flash,
};

// The address every drive on the line takes as its own and none answers.
inline constexpr int32_t kBroadcastNode = 0;

// One kv8ctl run: the serial settings of the connect sequence, the node and one command.
struct CtlOptions {
  std::optional<std::string> port;  // none: the first port the system lists
  int32_t baudRate = 9600;
  uint8_t byteSize = 8;
  uint8_t parityCode = 2;    // 0 none, 1 odd, 2 even
  uint8_t stopBitsCode = 0;  // 0 one stop bit, 2 two
  int32_t node = 1;          // 1 to 247, or kBroadcastNode for a write
  bool trace = false;
  // The fast link: replies taken as soon as they are complete, by a deadline, instead of after
  // the fixed waits.
  bool fast = false;
  CtlCommand command = CtlCommand::Identity;
  int32_t first = 0;            // first register, or the register of a single write
  int32_t count = 0;            // registers to read
  int32_t value = 0;            // value of a single or long write
  std::vector<int32_t> values;  // values of a multiple write, one per register
  bool json = false;            // one JSON object per line on standard output

  // scan
  std::vector<int32_t> baudRates;  // every rate of --baud, in its order
  int32_t firstNode = 1;
  int32_t lastNode = 247;
  int32_t timeoutMs = 50;  // the wait for a reply after the request has left
  // watch
  int32_t intervalMs = 500;  // from the start of one read to the start of the next
  std::optional<std::string> csvPath;
  // flash
  std::string file;         // flash: the image; backup, diff, restore: the parameter file
  bool yes = false;         // no question before the upload
  bool bootLoader = false;  // the drive already waits in its boot loader
  // diff: another software version is a note, not a difference (after a firmware update)
  bool ignoreSoftware = false;
  // restore
  bool store = false;  // store to flash after a clean restore
  bool force = false;  // another drive's file, and values outside the limits
};

struct ParsedCommandLine {
  std::optional<CtlOptions> options;  // none: help asked for, or bad usage
  bool helpRequested = false;
  std::string error;  // what is wrong with the command line
};

// The arguments after the program name. Options may stand before or after the command; numbers
// are decimal (optionally negative) or 0x hexadecimal and must lie in their range.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

std::string UsageText();

}  // namespace kv8::tools
