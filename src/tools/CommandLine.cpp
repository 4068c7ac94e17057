/*
 * Turns kv8ctl's argument list into one CtlOptions or an error message, and builds the usage text
 * from the same command table. ParseCommandLine first looks for a help flag anywhere. It then
 * walks the arguments once: a word starting with "--" is looked up in kOptions and its setter
 * stores the value, and any other word is kept as positional. The first positional names a row of
 * kCommands, whose argument count is checked before its parse function reads the rest. Option
 * names met along the way are then checked against kCommandOptions, and node 0 and several baud
 * rates are limited to the commands that accept them; the first error found ends the parse with no
 * options.
 */
#include "tools/CommandLine.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "link/LineSettingNames.h"
#include "platform/NumberText.h"

namespace kv8::tools {
namespace {

// A reply carries at most 125 registers and a multiple-write request at most 123 (Modbus limits,
// and what the link's 256-byte frames hold).
constexpr int64_t kMaxReadCount = 125;
constexpr int64_t kMaxWriteCount = 123;
constexpr int64_t kRegisterLimit = 0x10000;  // addresses 0 to 65535
// Upper bound for each rate in --baud; the lower bound passed with it is 1.
constexpr int64_t kMaxBaudRate = 4'000'000;
// 1 to 247 are the drives' addresses, 0 the broadcast every drive carries out unanswered.
constexpr int64_t kMaxNode = 247;

// The commands a broadcast may carry; ParseCommandLine accepts --node 0 only for these.
bool IsWrite(CtlCommand command) {
  return command == CtlCommand::Write || command == CtlCommand::WriteLong ||
         command == CtlCommand::WriteMultiple;
}

// Parses `text` into [min, max] through ParseNumberText and on failure leaves `out` untouched and
// writes an error naming the argument and its range, e.g. Take("300", "COUNT", 1, 125, ...) fails
// with "bad COUNT '300': expected a number from 1 to 125".
bool Take(std::string_view text, std::string_view what, int64_t min, int64_t max, int32_t& out,
          std::string& error) {
  const std::optional<int64_t> value = platform::ParseNumberText(text, min, max);
  if (!value) {
    error = "bad " + std::string(what) + " '" + std::string(text) + "': expected a number from " +
            std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  // Values above INT32_MAX are 32-bit patterns given in hexadecimal; the frames carry the bits.
  out = static_cast<int32_t>(static_cast<uint32_t>(*value));
  return true;
}

// Take has already checked the range on an int32, so the narrowing only keeps the value whole
// while max stays at most 255; the callers here pass 8 and 2.
bool TakeByte(std::string_view text, std::string_view what, int64_t min, int64_t max, uint8_t& out,
              std::string& error) {
  int32_t value = 0;
  if (!Take(text, what, min, max, value, error)) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

using Arguments = std::span<const std::string_view>;

// Each number passes its own range first, then the span must end inside the table: FIRST 65436
// COUNT 100 ends exactly at 65535 and is accepted, FIRST 65500 COUNT 100 would reach 65599 and is
// refused.
bool ParseRead(Arguments args, CtlOptions& options, std::string& error) {
  if (!Take(args[0], "FIRST", 0, kRegisterLimit - 1, options.first, error) ||
      !Take(args[1], "COUNT", 1, kMaxReadCount, options.count, error)) {
    return false;
  }
  if (int64_t{options.first} + options.count > kRegisterLimit) {
    error = "registers beyond 65535";
    return false;
  }
  return true;
}

// VALUE takes a 16-bit word written signed (down to -32768) or unsigned (up to 65535); it is
// stored as given.
bool ParseWrite(Arguments args, CtlOptions& options, std::string& error) {
  return Take(args[0], "REG", 0, kRegisterLimit - 1, options.first, error) &&
         Take(args[1], "VALUE", -0x8000, 0xFFFF, options.value, error);
}

// REG stops at 65534 because the value occupies REG and REG+1; VALUE takes a 32-bit pattern signed
// or unsigned, e.g. 0x80000000 is stored as INT32_MIN by Take.
bool ParseWriteLong(Arguments args, CtlOptions& options, std::string& error) {
  return Take(args[0], "REG", 0, kRegisterLimit - 2, options.first, error) &&
         Take(args[1], "VALUE", INT32_MIN, UINT32_MAX, options.value, error);
}

// The only command with argumentCount -1, so the count check in ParseCommandLine is skipped and
// this function enforces its own: FIRST plus one to 123 values.
bool ParseWriteMultiple(Arguments args, CtlOptions& options, std::string& error) {
  if (args.size() < 2) {
    error = "write-multiple needs FIRST and at least one value";
    return false;
  }
  if (static_cast<int64_t>(args.size()) - 1 > kMaxWriteCount) {
    error = "write-multiple takes at most " + std::to_string(kMaxWriteCount) + " values";
    return false;
  }
  if (!Take(args[0], "FIRST", 0, kRegisterLimit - 1, options.first, error)) return false;
  // Cleared so the list holds only the values of this parse.
  options.values.clear();
  for (std::string_view text : args.subspan(1)) {
    int32_t value = 0;
    if (!Take(text, "value", -0x8000, 0xFFFF, value, error)) return false;
    options.values.push_back(value);
  }
  // E.g. FIRST 65530 with 7 values would end at 65536, one past the table, and is refused.
  if (int64_t{options.first} + static_cast<int64_t>(options.values.size()) > kRegisterLimit) {
    error = "registers beyond 65535";
    return false;
  }
  return true;
}

// Commands without arguments; ParseCommandLine has already checked that none were given.
bool ParseNothing(Arguments, CtlOptions&, std::string&) {
  return true;
}

// args[0] exists because the command's count of 1 is checked before parse is called.
bool ParseFile(Arguments args, CtlOptions& options, std::string& error) {
  if (args[0].empty()) {
    error = "an empty FILE";
    return false;
  }
  options.file = std::string(args[0]);
  return true;
}

// One row per command: ParseCommandLine finds it by exact name, checks argumentCount unless it is
// -1, then calls parse; UsageText prints the synopsis lines in table order.
struct CommandForm {
  std::string_view name;
  CtlCommand command;
  int argumentCount;  // -1: two or more
  bool (*parse)(Arguments, CtlOptions&, std::string&);
  std::string_view synopsis;  // the usage line after "kv8ctl [LINE] "
};

constexpr CommandForm kCommands[] = {
    {"read-holding", CtlCommand::ReadHolding, 2, ParseRead,
     "[--node N] [--trace] [--json] read-holding FIRST COUNT"},
    {"read-input", CtlCommand::ReadInput, 2, ParseRead,
     "[--node N] [--trace] [--json] read-input FIRST COUNT"},
    {"write", CtlCommand::Write, 2, ParseWrite, "[--node N] [--trace] [--json] write REG VALUE"},
    {"write-long", CtlCommand::WriteLong, 2, ParseWriteLong,
     "[--node N] [--trace] [--json] write-long REG VALUE"},
    {"write-multiple", CtlCommand::WriteMultiple, -1, ParseWriteMultiple,
     "[--node N] [--trace] [--json] write-multiple FIRST V1 V2..."},
    {"identity", CtlCommand::Identity, 0, ParseNothing, "[--node N] [--trace] [--json] identity"},
    {"state", CtlCommand::State, 0, ParseNothing, "[--node N] [--trace] [--json] state"},
    {"backup", CtlCommand::Backup, 1, ParseFile, "[--node N] [--json] backup FILE"},
    {"diff", CtlCommand::Diff, 1, ParseFile, "[--node N] [--json] diff FILE [--ignore-software]"},
    {"restore", CtlCommand::Restore, 1, ParseFile,
     "[--node N] [--json] restore FILE [--store] [--force]"},
    {"scan", CtlCommand::Scan, 0, ParseNothing,
     "[--json] scan [--nodes FIRST-LAST] [--timeout MS]"},
    {"watch", CtlCommand::Watch, 0, ParseNothing,
     "[--node N] [--json] watch [--interval MS] [--csv FILE]"},
    {"flash", CtlCommand::Flash, 1, ParseFile,
     "[--node N] [--json] flash FILE [--yes] [--boot-loader]"},
};

// Options that mean something to some commands only; any other command refuses them.
struct CommandOption {
  std::string_view name;
  std::initializer_list<CtlCommand> commands;
};

// A name listed here, given with any command outside its list, makes ParseCommandLine fail;
// options absent from this table, such as --port, --node, --json and --fast, go with every
// command.
const CommandOption kCommandOptions[] = {
    {"--store", {CtlCommand::Restore}},
    {"--force", {CtlCommand::Restore}},
    // The trace shows one transaction's frames; these commands run many.
    {"--trace",
     {CtlCommand::ReadHolding, CtlCommand::ReadInput, CtlCommand::Write, CtlCommand::WriteLong,
      CtlCommand::WriteMultiple, CtlCommand::Identity, CtlCommand::State}},
    {"--ignore-software", {CtlCommand::Diff}},
    {"--nodes", {CtlCommand::Scan}},
    {"--timeout", {CtlCommand::Scan}},
    {"--interval", {CtlCommand::Watch}},
    {"--csv", {CtlCommand::Watch}},
    {"--yes", {CtlCommand::Flash}},
    {"--boot-loader", {CtlCommand::Flash}},
};

// link::ParityCode maps the word to the stored code; an unknown word yields no code and this
// error.
bool SetParity(CtlOptions& options, std::string_view text, std::string& error) {
  if (const auto code = link::ParityCode(text)) {
    options.parityCode = *code;
    return true;
  }
  error = "bad --parity '" + std::string(text) + "': expected even, odd or no";
  return false;
}

bool SetStopBits(CtlOptions& options, std::string_view text, std::string& error) {
  uint8_t stopBits = 0;
  if (!TakeByte(text, "--stopbits", 1, 2, stopBits, error)) return false;
  // One stop bit is stored as code 0, two as code 2.
  options.stopBitsCode = stopBits == 1 ? 0 : 2;
  return true;
}

bool SetPort(CtlOptions& options, std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "empty --port";
    return false;
  }
  options.port = std::string(text);
  return true;
}

// "9600" or, for a scan, "9600,19200,38400".
bool SetBaudRates(CtlOptions& options, std::string_view text, std::string& error) {
  // Cleared so a repeated --baud replaces the earlier list instead of adding to it.
  options.baudRates.clear();
  while (true) {
    const size_t comma = text.find(',');
    int32_t rate = 0;
    // With no comma left, substr(0, npos) takes the whole remainder, so "9600,19200" parses 9600,
    // drops "9600," and then parses 19200 and stops.
    if (!Take(text.substr(0, comma), "--baud", 1, kMaxBaudRate, rate, error)) return false;
    options.baudRates.push_back(rate);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // At least one rate is pushed before the loop can end, so front() exists; the first rate is also
  // the one rate that non-scan commands use.
  options.baudRate = options.baudRates.front();
  return true;
}

// "FIRST-LAST", or one node.
bool SetNodeRange(CtlOptions& options, std::string_view text, std::string& error) {
  // The search starts at 1 so a leading minus sign is not taken for the separator: "-3" is parsed
  // whole and fails the range, "10-20" gives 10 and 20, "5" has no dash.
  const size_t dash = text.find('-', 1);
  if (!Take(text.substr(0, dash), "--nodes", 1, 247, options.firstNode, error)) return false;
  // A single node is a range of one: "5" leaves both ends at 5.
  options.lastNode = options.firstNode;
  if (dash != std::string_view::npos &&
      !Take(text.substr(dash + 1), "--nodes", 1, 247, options.lastNode, error)) {
    return false;
  }
  // E.g. "20-10" parses both ends but is refused here.
  if (options.lastNode < options.firstNode) {
    error = "bad --nodes '" + std::string(text) + "': the last node comes before the first";
    return false;
  }
  return true;
}

// One setter per bool member, chosen by the member pointer; flags take no value, so the text and
// error are ignored.
template <bool CtlOptions::*flag>
bool SetFlag(CtlOptions& options, std::string_view, std::string&) {
  options.*flag = true;
  return true;
}

// takesValue decides whether the option reads a value from "=..." or from the next argument; a
// flag's setter receives an empty view.
struct OptionForm {
  std::string_view name;
  bool takesValue;
  bool (*set)(CtlOptions&, std::string_view, std::string&);
};

// Capture-free lambdas convert to the plain function pointer that `set` holds, which lets them sit
// in this table beside the named setters.
constexpr OptionForm kOptions[] = {
    {"--port", true, SetPort},
    {"--baud", true, SetBaudRates},
    {"--bytesize", true,
     [](CtlOptions& o, std::string_view text, std::string& error) {
       return TakeByte(text, "--bytesize", 5, 8, o.byteSize, error);
     }},
    {"--parity", true, SetParity},
    {"--stopbits", true, SetStopBits},
    {"--node", true,
     [](CtlOptions& o, std::string_view text, std::string& error) {
       return Take(text, "--node", 0, kMaxNode, o.node, error);
     }},
    {"--trace", false, SetFlag<&CtlOptions::trace>},
    {"--fast", false, SetFlag<&CtlOptions::fast>},
    {"--store", false, SetFlag<&CtlOptions::store>},
    {"--force", false, SetFlag<&CtlOptions::force>},
    {"--json", false, SetFlag<&CtlOptions::json>},
    {"--ignore-software", false, SetFlag<&CtlOptions::ignoreSoftware>},
    {"--nodes", true, SetNodeRange},
    {"--timeout", true,
     [](CtlOptions& o, std::string_view text, std::string& error) {
       return Take(text, "--timeout", 1, 10'000, o.timeoutMs, error);
     }},
    {"--interval", true,
     [](CtlOptions& o, std::string_view text, std::string& error) {
       return Take(text, "--interval", 10, 3'600'000, o.intervalMs, error);
     }},
    {"--csv", true,
     [](CtlOptions& o, std::string_view text, std::string& error) {
       if (text.empty()) {
         error = "empty --csv";
         return false;
       }
       o.csvPath = std::string(text);
       return true;
     }},
    {"--yes", false, SetFlag<&CtlOptions::yes>},
    {"--boot-loader", false, SetFlag<&CtlOptions::bootLoader>},
};

// Linear search by exact name; nullptr makes ParseCommandLine report an unknown option.
const OptionForm* FindOption(std::string_view name) {
  for (const OptionForm& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const CommandForm* FindCommand(std::string_view name) {
  for (const CommandForm& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
  ParsedCommandLine result;
  CtlOptions options;
  std::vector<std::string_view> positional;
  std::vector<std::string_view> given;
  for (const std::string& argument : arguments) {
    // Help wins over every error, even an unknown option or a missing command placed before it.
    if (argument == "-h" || argument == "--help") {
      result.helpRequested = true;
      return result;
    }
  }
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Anything not starting with "--" is positional, including negative numbers and single-dash
    // words, so in "write 5 -1" the -1 is VALUE.
    if (argument.substr(0, 2) != "--") {
      positional.push_back(argument);
      continue;
    }
    // Without '=', find yields npos and the name is the whole argument.
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionForm* option = FindOption(name);
    if (option == nullptr) {
      result.error = "unknown option '" + std::string(name) + "'";
      return result;
    }
    std::string_view value;
    // "--node=3" carries its value inline; "--trace=1" is refused because the flag takes none.
    if (equals != std::string_view::npos) {
      if (!option->takesValue) {
        result.error = std::string(name) + " takes no value";
        return result;
      }
      value = argument.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 >= arguments.size()) {
        result.error = std::string(name) + " needs a value";
        return result;
      }
      value = arguments[++i];
    }
    // The setter writes its own message into result.error; a repeated option runs its setter
    // again, so the last occurrence wins.
    if (!option->set(options, value, result.error)) return result;
    // Kept for the kCommandOptions check, which has to wait until the command is known.
    given.push_back(option->name);
  }

  if (positional.empty()) {
    result.error = "no command given";
    return result;
  }
  const CommandForm* command = FindCommand(positional[0]);
  if (command == nullptr) {
    result.error = "unknown command '" + std::string(positional[0]) + "'";
    return result;
  }
  const Arguments commandArguments = Arguments(positional).subspan(1);
  // E.g. "read-holding 0" fails with "read-holding takes 2 argument(s)".
  if (command->argumentCount >= 0 &&
      commandArguments.size() != static_cast<size_t>(command->argumentCount)) {
    result.error = std::string(command->name) + " takes " + std::to_string(command->argumentCount) +
                   " argument(s)";
    return result;
  }
  // Argument values are parsed before the option compatibility check, so a bad value is reported
  // first.
  if (!command->parse(commandArguments, options, result.error)) return result;
  options.command = command->command;
  // E.g. "--store backup f" fails with "--store does not go with backup".
  for (const CommandOption& only : kCommandOptions) {
    if (std::ranges::find(given, only.name) != given.end() &&
        std::ranges::find(only.commands, options.command) == only.commands.end()) {
      result.error = std::string(only.name) + " does not go with " + std::string(command->name);
      return result;
    }
  }
  // Every drive would carry out a broadcast read or flash and none could answer it: a broadcast
  // flash would leave every drive of the line in its boot loader.
  if (options.node == kBroadcastNode && !IsWrite(options.command)) {
    result.error =
        "--node 0 is the broadcast address, for write, write-long and write-multiple "
        "only";
    return result;
  }
  // baudRates stays empty when --baud is absent, so the default rate passes this check for any
  // command.
  if (options.baudRates.size() > 1 && options.command != CtlCommand::Scan) {
    result.error = "only scan takes several --baud rates";
    return result;
  }
  // Options are set only here, after every check passed, so present options and an empty error go
  // together.
  result.options = std::move(options);
  return result;
}

std::string UsageText() {
  // One line a command: the manual page's synopsis is made from these lines.
  std::string text;
  for (const CommandForm& command : kCommands) {
    // The first command line starts "Usage: " and every later one "  or:  ", so the synopses align
    // under each other.
    text += text.empty() ? "Usage: " : "  or:  ";
    text += "kv8ctl [LINE] " + std::string(command.synopsis) + "\n";
  }
  return text +
         "  or:  kv8ctl --help | --version\n"
         "LINE is [--port P] [--baud RATE] [--bytesize 5-8] [--parity even|odd|no]\n"
         "[--stopbits 1|2] [--fast]; a scan takes a comma list of rates in --baud.\n"
         "\n"
         "Commands:\n"
         "  read-holding FIRST COUNT        read holding registers (function 03)\n"
         "  read-input FIRST COUNT          read input registers (function 04)\n"
         "  write REG VALUE                 write one holding register (function 06)\n"
         "  write-long REG VALUE            write a 32-bit value to REG and REG+1, high word\n"
         "                                  first (function 16)\n"
         "  write-multiple FIRST V1 V2 ...  write consecutive holding registers (function 16)\n"
         "  identity                        software version, hardware version, model code\n"
         "  state                           the status block, input registers 0 to 15\n"
         "  backup FILE                     saves the drive's parameter set to a parameter file\n"
         "  diff FILE                       the differences between the file and the drive, one\n"
         "                                  a line, model, variant and software first;\n"
         "                                  --ignore-software makes another software version a\n"
         "                                  note, not a difference\n"
         "  restore FILE                    writes the differences, reads the set back and says\n"
         "                                  what became of each; --store then stores the set to\n"
         "                                  flash if every difference was kept; --force writes a\n"
         "                                  file of another model or variant, and values outside\n"
         "                                  the drive's limits\n"
         "  scan                            every node that answers the identity read at each\n"
         "                                  rate of --baud (a comma list; default 9600) and\n"
         "                                  node of --nodes (default 1-247); --timeout MS is\n"
         "                                  the wait for a reply (default 50); a garbled reply\n"
         "                                  (two drives on one address) is flagged\n"
         "  watch                           the status block and measurements every --interval\n"
         "                                  MS (default 500), one line per read, until Ctrl-C;\n"
         "                                  --csv FILE writes a row per read too\n"
         "  flash FILE                      uploads a firmware image through the boot loader:\n"
         "                                  checks the image, reads the identity at the node\n"
         "                                  (--boot-loader: the drive already waits in its\n"
         "                                  boot loader), asks unless --yes, sends one record\n"
         "                                  per acknowledgement, reads the identity back\n"
         "  --json                          every command prints one JSON object a line on\n"
         "                                  standard output, and a failure ends with one\n"
         "                                  \"error\" object; messages stay on standard error\n"
         "  --fast                          the fast link, for every command: a reply is taken\n"
         "                                  as soon as it is complete (by a deadline of 100 ms\n"
         "                                  plus the request's and the reply's wire time), with\n"
         "                                  3.5 characters of silence before each request,\n"
         "                                  instead of the fixed waits\n"
         "\n"
         "Numbers are decimal or 0x hexadecimal. Defaults: the first port the system lists\n"
         "(else /dev/ttyS0, or COM1 on Windows), 9600 baud, 8 data bits, even parity, 1 stop bit,\n"
         "node 1. --node 0 sends a write to every drive on the line (broadcast), unanswered.\n"
         "\n"
         "Exit status: 0 success (diff, restore: no difference left), 1 the port or the drive\n"
         "failed (scan: no drive found; flash: no acknowledgement or no answer after it), 2 bad\n"
         "usage or a bad file (nothing is sent for a bad parameter file or a refused image, nor\n"
         "for a flash without --yes and no terminal to ask on), 3 diff found differences, or\n"
         "restore did not get every difference kept, 130 flash or restore stopped by a signal\n"
         "between two records or parameters.\n";
}

}  // namespace kv8::tools
