/*
 * Parses the kv8-sim command line into SimOptions. Line-wide options (link, log, baud, parity,
 * seed) set fields of the options themselves. Drive options set the last entry of drives, and
 * --node and --collide add to that list. Each option takes its value either inline after '=' or
 * from the next argument, and the first bad value ends parsing with an error. Small helpers parse
 * fault rules, versions and real numbers, and BaudRateSwitchFor maps a baud rate to the drive's
 * switch position through a table.
 */
#include "sim/SimOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/NumberText.h"

namespace kv8::sim {
namespace {

struct BaudSwitch {
  uint32_t baudRate;
  uint16_t position;
};

// Maps each baud rate to a switch position; a rate not in the table gets 0 from BaudRateSwitchFor,
// the same as 9600.
constexpr std::array<BaudSwitch, 8> kBaudSwitches = {{
    {9600, 0},
    {19200, 1},
    {38400, 2},
    {57600, 3},
    {115200, 4},
    {4800, 5},
    {2400, 6},
    {1200, 7},
}};

struct ParityName {
  std::string_view name;
  uint8_t code;
};

// "none" and "no" both give code 0; the names must match exactly.
constexpr std::array<ParityName, 4> kParityNames = {{
    {"none", 0},
    {"no", 0},
    {"odd", 1},
    {"even", 2},
}};

// The whole text must be a finite real. "0.5" passes, while "0.5x", "" and "inf" fail; the last
// because isfinite rejects it after from_chars has read it.
std::optional<double> ParseReal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "0x0105", "261" or "1.5" (major.minor).
std::optional<uint16_t> ParseVersion(std::string_view text) {
  // Without a dot, the whole value is taken up to 0xFFFF, so "261" gives 0x0105. With a dot, each
  // part must be 0 to 255, and "1.5" gives (1 << 8) | 5 = 0x0105.
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) {
    if (auto value = platform::ParseUnsignedNumberText(text, 0xFFFF))
      return static_cast<uint16_t>(*value);
    return std::nullopt;
  }
  const auto major = platform::ParseUnsignedNumberText(text.substr(0, dot), 255);
  const auto minor = platform::ParseUnsignedNumberText(text.substr(dot + 1), 255);
  if (!major || !minor) return std::nullopt;
  return static_cast<uint16_t>((*major << 8) | *minor);
}

}  // namespace

// Linear search of the eight entries; the first match wins.
uint16_t BaudRateSwitchFor(uint32_t baudRate) {
  for (const BaudSwitch& entry : kBaudSwitches) {
    if (entry.baudRate == baudRate) return entry.position;
  }
  return 0;
}

// Splits at the first ':' into the head and how often, then the head at '=' into kind and
// parameter. "badcrc:0.01" sets rate 0.01, "silent:x3" sets count 3, and "delay=300" sets
// parameter 300 and leaves rate and count at FaultRule's defaults.
std::optional<FaultRule> ParseFaultRule(std::string_view text) {
  FaultRule rule;
  const auto colon = text.find(':');
  std::string_view head = text.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view how = text.substr(colon + 1);
    // A leading 'x' means a count of at least 1; anything else after ':' must be a rate above 0
    // and up to 1, so "x0" and "0" both fail.
    if (!how.empty() && how[0] == 'x') {
      const auto count = platform::ParseUnsignedNumberText(how.substr(1), UINT32_MAX);
      if (!count || *count == 0) return std::nullopt;
      rule.count = static_cast<uint32_t>(*count);
    } else {
      const auto rate = ParseReal(how);
      if (!rate || *rate <= 0 || *rate > 1) return std::nullopt;
      rule.rate = *rate;
    }
  }
  const auto equals = head.find('=');
  const auto kind = FaultKindFromName(head.substr(0, equals));
  if (!kind) return std::nullopt;
  rule.fault.kind = *kind;
  if (equals != std::string_view::npos) {
    const std::string_view parameter = head.substr(equals + 1);
    // For badack, a single character is stored as its character code, so "badack=A" gives 65 and
    // "badack=7" gives the code of '7', not 7. A longer text is read as a number.
    if (*kind == FaultKind::BadAck && parameter.size() == 1) {
      rule.fault.parameter = static_cast<uint8_t>(parameter[0]);
    } else {
      // Delay allows up to 60000, while every other parameter is 0 to 255.
      const uint64_t max = *kind == FaultKind::Delay ? 60'000 : 255;
      const auto value = platform::ParseUnsignedNumberText(parameter, max);
      // Code 0 is no Modbus exception; without "=CODE" the default code is meant.
      if (!value || (*kind == FaultKind::Exception && *value == 0)) return std::nullopt;
      rule.fault.parameter = static_cast<uint32_t>(*value);
    }
  }
  return rule;
}

SimOptionsResult ParseSimOptions(std::span<const std::string> arguments) {
  SimOptionsResult result;
  SimOptions& o = result.options;
  // Until the first --node, that option names the drive the earlier options described.
  bool addressGiven = false;
  // True if a drive already sits at node. When colliding, only a drive that does not itself
  // collide counts, so --collide needs an ordinary drive at that address.
  auto serves = [&o](uint64_t node, bool colliding) {
    return std::ranges::any_of(o.drives, [&](const DriveOptions& drive) {
      return drive.node == node && (!colliding || !drive.collides);
    });
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    // Only options beginning with "--" split at '=', so "-h=x" stays whole and fails as unknown.
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    // Without an inline value, this consumes the next argument by advancing i, so "--node 3" uses
    // two arguments; at the end of the list it gives nothing.
    auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 < arguments.size()) return std::string_view(arguments[++i]);
      return std::nullopt;
    };
    // drives starts with one entry and only grows, so back() always exists and is the drive the
    // current options describe.
    DriveOptions& d = o.drives.back();
    // Returns a copy of the result carrying the error, which ends the parse.
    auto fail = [&](const std::string& why) {
      result.error = why;
      return result;
    };
    if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--log") {
      o.log = true;
    } else if (name == "--link" || name == "--state") {
      const auto path = value();
      // An empty path is refused, for example "--state=".
      if (!path || path->empty()) return fail(std::string(name) + " needs a path");
      (name == "--link" ? o.linkPath : d.stateFile) = std::string(*path);
    } else if (name == "--node" || name == "--collide") {
      const auto v = value();
      const auto node = v ? platform::ParseUnsignedNumberText(*v, 247) : std::nullopt;
      // Address 0 is the broadcast address that RtuSlave answers silently, so a drive needs 1 to
      // 247.
      if (!node || *node == 0) return fail(std::string(name) + " takes an address from 1 to 247");
      const bool colliding = name == "--collide";
      if (colliding && !serves(*node, true)) {
        return fail("--collide " + std::to_string(*node) + " needs a drive at that node first");
      }
      // The first --node only sets the initial drive's address, so it cannot clash. "--node 2
      // --node 3" gives two drives, "--node 2 --node 2" fails, and "--node 2 --collide 2" adds a
      // colliding second drive at 2.
      if (!colliding && addressGiven && serves(*node, false)) {
        return fail("node " + std::to_string(*node) +
                    " is served twice; --collide adds a drive that answers over another");
      }
      // --collide always starts a new drive, even before any --node, because it must sit beside an
      // existing drive; the first plain --node reuses the initial one.
      if (colliding || addressGiven) o.drives.emplace_back();
      addressGiven = true;
      o.drives.back().node = static_cast<uint8_t>(*node);
      o.drives.back().collides = colliding;
    } else if (name == "--model") {
      const auto v = value();
      const auto code = v ? platform::ParseUnsignedNumberText(*v, 255) : std::nullopt;
      if (!code) return fail("--model takes a model code from 0 to 255");
      d.modelCode = static_cast<uint8_t>(*code);
    } else if (name == "--hw") {
      const auto v = value();
      const auto hw = v ? platform::ParseUnsignedNumberText(*v, 15) : std::nullopt;
      if (!hw) return fail("--hw takes a hardware version from 0 to 15");
      d.hardwareVersion = static_cast<uint8_t>(*hw);
    } else if (name == "--sw") {
      const auto v = value();
      const auto sw = v ? ParseVersion(*v) : std::nullopt;
      if (!sw) return fail("--sw takes a version such as 0x0105 or 1.5");
      d.softwareVersion = *sw;
    } else if (name == "--baud") {
      const auto v = value();
      // Accepts 300 to 4 000 000 baud.
      const auto baud = v ? platform::ParseUnsignedNumberText(*v, 4'000'000) : std::nullopt;
      if (!baud || *baud < 300) return fail("--baud takes a baud rate such as 9600 or 19200");
      o.line.baudRate = static_cast<uint32_t>(*baud);
    } else if (name == "--parity") {
      const auto v = value();
      bool known = false;
      // Every entry is compared, and a missing value leaves known false.
      for (const ParityName& entry : kParityNames) {
        if (v && *v == entry.name) {
          o.line.parity = entry.code;
          known = true;
        }
      }
      if (!known) return fail("--parity takes none, odd or even");
    } else if (name == "--fault") {
      const auto v = value();
      const auto rule = v ? ParseFaultRule(*v) : std::nullopt;
      if (!rule) return fail("--fault takes KIND[=PARAMETER][:RATE|:xCOUNT], see --help");
      d.faults.push_back(*rule);
    } else if (name == "--speed-factor") {
      const auto v = value();
      const auto factor = v ? ParseReal(*v) : std::nullopt;
      // The bounds are inclusive, so 0.1 and 100 both pass.
      if (!factor || *factor < 0.1 || *factor > 100) {
        return fail("--speed-factor takes a number from 0.1 to 100");
      }
      d.speedFactor = *factor;
    } else if (name == "--alarm") {
      const auto v = value();
      const auto bit = v ? platform::ParseUnsignedNumberText(*v, 15) : std::nullopt;
      if (!bit) return fail("--alarm takes an alarm bit from 0 to 15");
      d.alarms.push_back(static_cast<uint16_t>(*bit));
    } else if (name == "--sensor-fault" || name == "--sensor-glitch") {
      const auto v = value();
      // Sensors are numbered 1 to 24, so 0 is refused.
      const auto sensor = v ? platform::ParseUnsignedNumberText(*v, 24) : std::nullopt;
      if (!sensor || *sensor == 0) return fail(std::string(name) + " takes a sensor from 1 to 24");
      (name == "--sensor-fault" ? d.sensorFaults : d.sensorGlitches)
          .push_back(static_cast<int>(*sensor));
    } else if (name == "--seed") {
      const auto v = value();
      // Takes any 64-bit value; the drives derive their seeds from it by index.
      const auto seed = v ? platform::ParseUnsignedNumberText(*v, UINT64_MAX) : std::nullopt;
      if (!seed) return fail("--seed takes a number");
      o.seed = *seed;
    } else {
      // An unknown option ends parsing, and so does a stray word such as "foo".
      return fail("unknown option " + std::string(argument));
    }
  }
  return result;
}

std::string SimUsage() {
  return R"(Usage: kv8-sim [OPTION]...
Serves a simulated KV8 drive (Modbus RTU slave and boot loader) on a pseudo-terminal. Prints the
port to open on the first line, then serves until interrupted (Ctrl-C or SIGTERM). SIGUSR1
power-cycles the drive: a second of silence, then the drive as at power-on.

  --link PATH         publish the port as this link (default: the first free
                      ${XDG_RUNTIME_DIR:-/tmp}/kv8-sim/kv8-sim-N, N from 0)
  --node N            slave address, 1 to 247 (default 1). Each further --node
                      starts another drive on the same line; the drive options
                      after it (--model, --hw, --sw, --fault, --state,
                      --speed-factor, --alarm, --sensor-*) describe that drive
  --collide N         another drive at node N that answers over the drive there
  --model CODE        model code (default 16, KV8-Q1-300-AA-T2-N, variant 0)
  --hw N              hardware version, 0 to 15 (default 1)
  --sw VERSION        software version, 0xMMmm or M.m (default 0x0105)
  --baud N            baud rate for the line timing and the DIP switch (default 9600)
  --parity P          none, odd or even (default even); a pseudo-terminal carries no parity
  --fault SPEC        a fault on replies, repeatable: KIND[=PARAMETER][:RATE|:xCOUNT]
                      KIND: silent, badcrc, short, exception=CODE, delay=MS, drop,
                      garbage=N, badack=C, noack; RATE 0 to 1 (every reply by chance),
                      xCOUNT the next COUNT replies; neither: every reply
  --state FILE        keep the stored parameters in FILE (read at start, written on store)
  --log               every frame with a time stamp to standard error
  --speed-factor F    the axis moves F times faster (0.1 to 100, default 1)
  --alarm BIT         raise alarm BIT (0 to 15) at start; an alarm reset clears it
  --sensor-fault K    encoder sensor K (1 to 24) fails (test mode)
  --sensor-glitch K   encoder sensor K misreads for 0.5 s every 10 s; its error
                      bit stays until a test error reset
  --seed N            seed of the random faults (default fixed)
  --help              this text
  --version           the version and the git revision it was built from
)";
}

}  // namespace kv8::sim
