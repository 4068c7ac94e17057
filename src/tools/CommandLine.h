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
};

// One kv8ctl run: the serial settings of the connect sequence, the node and one command.
struct CtlOptions {
  std::optional<std::string> port;  // none: the first port the system lists
  int32_t baudRate = 9600;
  uint8_t byteSize = 8;
  uint8_t parityCode = 2;    // 0 none, 1 odd, 2 even
  uint8_t stopBitsCode = 0;  // 0 one stop bit, 2 two
  int32_t node = 1;
  bool trace = false;
  CtlCommand command = CtlCommand::Identity;
  int32_t first = 0;            // first register, or the register of a single write
  int32_t count = 0;            // registers to read
  int32_t value = 0;            // value of a single or long write
  std::vector<int32_t> values;  // values of a multiple write, one per register
  // backup, diff, restore
  std::string file;    // the parameter file
  bool store = false;  // restore: store to flash after a clean restore
  bool force = false;  // restore: another drive's file, and values outside the limits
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
