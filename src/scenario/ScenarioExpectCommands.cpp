// `expect …` and `clear tx`: what the tool must show or send, and what the drive and files hold.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "diagnostics/EventRecord.h"
#include "forms/Color.h"
#include "forms/Property.h"
#include "link/Crc16.h"
#include "platform/NumberText.h"
#include "scenario/ScenarioExecution.h"

namespace kv8::scenario {
namespace {

// Splits "Form2.Memo1.line[0]" into the control and the property.
std::pair<std::string, std::string> SplitProperty(const std::string& text) {
  // rfind takes the last dot, so "Form2.Memo1.line[0]" splits into the control "Form2.Memo1" and
  // the property "line[0]". A text with no dot, or with a dot at either end, would leave one side
  // empty and is refused.
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    Fail("expected NAME.PROPERTY, got " + text);
  }
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// The file is opened in binary, and any trailing '\r' is cut from each line, so CRLF and LF files
// give the same lines. A last line with no newline is still returned, and a final newline adds no
// empty line.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("no file " + Quoted(path.string()));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Every byte of the file is read as it stands; an empty file gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("no file " + Quoted(path.string()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Some checks tell their own forms apart by the first word: `tx` against `none`, and `errorbox`
// against `no`. They get the whole argument list. Every other check gets it with the word dropped.
// For example, `expect state Link = 1` hands ExpectState ["Link", "=", "1"].
void ScenarioExecution::Expect(const Args& args) {
  // What follows `expect`: the word picks the check; a check that reads that word itself is
  // given the whole line. Anything else is NAME.PROP.
  struct Expectation {
    std::string_view word;
    void (ScenarioExecution::*check)(const Args&);
    bool withWord;
  };
  // The lookup is an exact, case-sensitive match on the first word, tried row by row.
  static constexpr Expectation kExpectations[] = {
      {"state", &ScenarioExecution::ExpectState, false},
      {"tx", &ScenarioExecution::ExpectTx, true},
      {"none", &ScenarioExecution::ExpectTx, true},
      {"drive", &ScenarioExecution::ExpectDriveRegister, false},
      {"errorbox", &ScenarioExecution::ExpectErrorBox, true},
      {"no", &ScenarioExecution::ExpectErrorBox, true},
      {"dialog", &ScenarioExecution::ExpectDialog, false},
      {"file", &ScenarioExecution::ExpectFile, false},
      {"time", &ScenarioExecution::ExpectTime, false},
      {"event", &ScenarioExecution::ExpectEvent, false},
      {"events", &ScenarioExecution::ExpectEventCount, false},
  };
  const std::string& what = Arg(args, 0, "what to expect").text;
  const auto row = std::ranges::find(kExpectations, what, &Expectation::word);
  // No row matched, so the first token is itself NAME.PROPERTY. A word with no dot, such as a
  // misspelt check name, fails in SplitProperty.
  if (row == std::end(kExpectations)) return ExpectProperty(args);
  (this->*row->check)(row->withWord ? args : Args(args.begin() + 1, args.end()));
}

// Both sides are brought to the same text form before one string comparison. `=` holds on equal
// text, and `!=` holds on unequal text.
void ScenarioExecution::ExpectProperty(const Args& args) {
  RequireStarted();
  const auto [name, property] = SplitProperty(Arg(args, 0, "NAME.PROPERTY").text);
  const std::string& relation = Arg(args, 1, "= or !=").text;
  if (relation != "=" && relation != "!=") Fail("expected = or !=, got " + relation);
  const Args expected(args.begin() + 2, args.end());
  if (expected.empty()) Fail("missing the expected value");
  const forms::Control& control = world_.Tool().application.Get(name);

  std::string actual;
  std::string wanted;
  // With `lines`, the line count is compared as decimal text. For example, `Memo1.lines = 3`
  // against three lines compares "3" with "3".
  if (property == "lines") {
    actual = std::to_string(control.Lines().size());
    wanted = std::to_string(Number(expected[0]));
  } else if (property.rfind("line[", 0) == 0 && property.back() == ']') {
    const std::optional<int64_t> index =
        platform::ParseNumberText(std::string_view(property).substr(5, property.size() - 6));
    if (!index) Fail("bad line index in " + property);
    const auto& lines = control.Lines();
    const int64_t at = *index < 0 ? static_cast<int64_t>(lines.size()) + *index : *index;
    actual =
        at >= 0 && at < static_cast<int64_t>(lines.size())
            ? Quoted(lines[static_cast<size_t>(at)])
            : "no line " + std::to_string(*index) + " (" + std::to_string(lines.size()) + " lines)";
    wanted = Quoted(expected[0].text);
  } else {
    // For any other property, the name is parsed and the value is read by type. The expected token
    // is then shaped to match how FormatPropertyValue writes that type.
    const std::optional<forms::Property> parsed = forms::ParsePropertyName(property);
    if (!parsed) Fail("unknown property " + property);
    const forms::PropertyValue value = control.Get(*parsed);
    actual = forms::FormatPropertyValue(value);
    // For a boolean property, only the bare words true or false are taken. The word is compared as
    // written against the formatted value.
    if (std::holds_alternative<bool>(value)) {
      if (expected[0].text != "true" && expected[0].text != "false") {
        Fail("expected true or false, got " + expected[0].text);
      }
      wanted = expected[0].text;
    } else if (std::holds_alternative<int32_t>(value)) {
      wanted = std::to_string(Number(expected[0]));
    } else if (std::holds_alternative<forms::Color>(value)) {
      const std::optional<forms::Color> color = forms::ParseColor(expected[0].text);
      if (!color) Fail("unknown colour " + expected[0].text);
      wanted = forms::FormatPropertyValue(*color);
    } else if (std::holds_alternative<std::vector<std::string>>(value)) {
      std::vector<std::string> items;
      for (const Token& token : expected)
        items.push_back(token.text);
      wanted = forms::FormatPropertyValue(items);
    } else {
      wanted = Quoted(expected[0].text);
    }
  }
  // The check fails when the texts are equal under `!=`, or differ under `=`.
  if ((actual == wanted) != (relation == "=")) {
    Fail("expected " + name + "." + property + " " + relation + " " + wanted + ", got " + actual);
  }
}

// `expect event K = "kind,code,text,old,new"` rebuilds the K-th logged event as one CSV line and
// compares it as a whole. A negative K counts from the end, so -1 is the latest event.
void ScenarioExecution::ExpectEvent(const Args& args) {
  RequireStarted();
  const Token& index = Arg(args, 0, "the event's number");
  if (Arg(args, 1, "=").text != "=") Fail("expected event K = \"kind,code,text,old,new\"");
  const std::string& expected = Arg(args, 2, "the event").text;
  const auto& events = world_.Tool().eventLog.Events();
  const int64_t k = Number(index);
  const int64_t at = k < 0 ? static_cast<int64_t>(events.size()) + k : k;
  if (at < 0 || at >= static_cast<int64_t>(events.size())) {
    Fail("expected event " + index.text + " = " + Quoted(expected) + ", got " +
         std::to_string(events.size()) + " events");
  }
  const diagnostics::DriveEvent& event = events[static_cast<size_t>(at)];
  std::string actual;
  for (const std::string* field :
       {&event.kind, &event.code, &event.text, &event.oldValue, &event.newValue}) {
    // A comma goes before every field except kind, even when kind is empty, so five fields always
    // give four commas. An empty kind with code "E1" starts the line with ",E1".
    if (!actual.empty() || field != &event.kind) actual += ',';
    actual += diagnostics::CsvField(*field);
  }
  if (actual != expected) {
    Fail("expected event " + index.text + " = " + Quoted(expected) + ", got " + Quoted(actual));
  }
}

// The count of logged events must equal N exactly; a negative N never holds.
void ScenarioExecution::ExpectEventCount(const Args& args) {
  RequireStarted();
  if (Arg(args, 0, "=").text != "=") Fail("expected events = N");
  const int64_t expected = Number(Arg(args, 1, "the number of events"));
  const size_t actual = world_.Tool().eventLog.Events().size();
  if (static_cast<int64_t>(actual) != expected) {
    Fail("expected events = " + std::to_string(expected) + ", got " + std::to_string(actual));
  }
}

// A state holds either text or a number. Text is compared exactly with the token. For a numeric
// state, the words true and false stand for 1 and 0, and anything else goes through Number. So
// `state Open = true` holds when Open is 1.
void ScenarioExecution::ExpectState(const Args& args) {
  RequireStarted();
  const std::string& name = Arg(args, 0, "state name").text;
  if (Arg(args, 1, "=").text != "=") Fail("expected state NAME = VALUE");
  const Token& expected = Arg(args, 2, "value");
  const std::optional<ui::StateValue> value = world_.Tool().State(name);
  if (!value) Fail("unknown state " + name);
  if (const auto* text = std::get_if<std::string>(&*value)) {
    if (*text != expected.text) {
      Fail("expected state " + name + " = " + Quoted(expected.text) + ", got " + Quoted(*text));
    }
    return;
  }
  const int64_t actual = std::get<int64_t>(*value);
  int64_t wanted = 0;
  if (expected.text == "true") {
    wanted = 1;
  } else if (expected.text != "false") {
    wanted = Number(expected);
  }
  if (actual != wanted) {
    Fail("expected state " + name + " = " + expected.text + ", got " + std::to_string(actual));
  }
}

// Sent frames wait in a queue in the order they were sent. `expect tx` compares and removes only
// the front one. `expect tx none` only checks that the queue is empty and removes nothing.
void ScenarioExecution::ExpectTx(const Args& args) {
  RequireStarted();
  std::deque<std::vector<uint8_t>>& frames = world_.PendingFrames();
  if (args[0].text == "none") {
    if (!frames.empty()) Fail("expected no frame, got " + Hex(frames.front()));
    return;
  }
  auto last = args.end();
  // An unquoted `crc` at the end appends the Modbus CRC-16 of the bytes before it, low byte first.
  // A quoted "crc" is left as part of the data.
  const bool withCrc = args.size() > 1 && args.back().text == "crc" && !args.back().quoted;
  if (withCrc) --last;
  std::vector<uint8_t> expected = ParseHexBytes(args.begin() + 1, last);
  if (withCrc) {
    const uint16_t crc = link::ModbusCrc16(expected.data(), expected.size());
    expected.push_back(static_cast<uint8_t>(crc & 0xFF));
    expected.push_back(static_cast<uint8_t>(crc >> 8));
  }
  if (frames.empty()) Fail("expected tx " + Hex(expected) + ", got no frame");
  // The front frame is copied, then removed whether or not it matches.
  const std::vector<uint8_t> actual = frames.front();
  frames.pop_front();
  if (actual != expected) Fail("expected tx " + Hex(expected) + ", got " + Hex(actual));
}

// There is no start check here, so `clear tx` is accepted before `start` as well.
void ScenarioExecution::ClearTx(const Args& args) {
  if (Arg(args, 0, "tx").text != "tx") Fail("expected clear tx");
  world_.ClearFrames();
}

// There is no start check either: the drive is already in the world before `start`, as `setting
// BootEntryWord` also uses it. The address wraps to 16 bits, so 65536 reads address 0. The value
// is masked the same way, so -1 expects 65535.
void ScenarioExecution::ExpectDriveRegister(const Args& args) {
  const std::string& space = Arg(args, 0, "holding or input").text;
  const auto address = static_cast<uint16_t>(Number(Arg(args, 1, "address")));
  if (Arg(args, 2, "=").text != "=") Fail("expected drive SPACE ADDR = VALUE");
  const int64_t wanted = Number(Arg(args, 3, "value")) & 0xFFFF;
  uint16_t actual = 0;
  if (space == "holding") {
    actual = world_.Drive().Holding(address);
  } else if (space == "input") {
    actual = world_.Drive().Input(address);
  } else {
    Fail("expected holding or input, got " + space);
  }
  if (actual != wanted) {
    Fail("expected drive " + space + " " + std::to_string(address) + " = " +
         std::to_string(wanted) + ", got " + std::to_string(actual));
  }
}

// `expect no errorbox` holds only while no box is shown. `expect errorbox "text"` needs a shown
// box with exactly that text. The message describes what is shown either way.
void ScenarioExecution::ExpectErrorBox(const Args& args) {
  RequireStarted();
  const forms::Application& application = world_.Tool().application;
  const std::string shown =
      application.ErrorBoxShown() ? Quoted(application.ErrorBoxText()) : "no error box";
  if (args[0].text == "no") {
    if (Arg(args, 1, "errorbox").text != "errorbox") Fail("expected no errorbox");
    if (application.ErrorBoxShown()) Fail("expected no error box, got " + shown);
    return;
  }
  const std::string& wanted = Arg(args, 1, "text").text;
  if (!application.ErrorBoxShown() || application.ErrorBoxText() != wanted) {
    Fail("expected errorbox " + Quoted(wanted) + ", got " + shown);
  }
}

// Only an open dialog is checked; there is no form that expects a closed one.
void ScenarioExecution::ExpectDialog(const Args& args) {
  RequireStarted();
  const std::string& name = Arg(args, 0, "dialog").text;
  if (!world_.Tool().application.Get(name).DialogOpen()) {
    Fail("expected dialog " + name + " open, got it closed");
  }
}

// The path is resolved through the world, and the check also runs before `start`. `hex` compares
// every byte of the file, `size` compares its byte count, and `line K` compares one line, with CR
// removed and a negative K counting from the end.
void ScenarioExecution::ExpectFile(const Args& args) {
  const std::filesystem::path path = world_.ResolvePath(Arg(args, 0, "path").text);
  // The event log's writer runs on a thread of its own: what the tool handed it is read once it
  // is in its file.
  if (world_.Started()) world_.Tool().eventLog.Drain();
  const std::string& what = Arg(args, 1, "hex, size or line").text;
  if (what == "hex") {
    const std::vector<uint8_t> wanted = ParseHexBytes(args.begin() + 2, args.end());
    const std::vector<uint8_t> actual = ReadBytes(path);
    if (actual != wanted) Fail("expected file hex " + Hex(wanted) + ", got " + Hex(actual));
  } else if (what == "size") {
    const int64_t wanted = Number(Arg(args, 2, "size"));
    const auto actual = static_cast<int64_t>(ReadBytes(path).size());
    if (actual != wanted) {
      Fail("expected file size " + std::to_string(wanted) + ", got " + std::to_string(actual));
    }
  } else if (what == "line") {
    const int64_t index = Number(Arg(args, 2, "line number"));
    const std::string& wanted = Arg(args, 3, "text").text;
    const std::vector<std::string> lines = ReadLines(path);
    const int64_t at = index < 0 ? static_cast<int64_t>(lines.size()) + index : index;
    if (at < 0 || at >= static_cast<int64_t>(lines.size())) {
      Fail("expected file line " + std::to_string(index) + " " + Quoted(wanted) + ", got " +
           std::to_string(lines.size()) + " lines");
    }
    if (lines[static_cast<size_t>(at)] != wanted) {
      Fail("expected file line " + std::to_string(index) + " " + Quoted(wanted) + ", got " +
           Quoted(lines[static_cast<size_t>(at)]));
    }
  } else {
    Fail("expected hex, size or line, got " + what);
  }
}

// The relation is optional and defaults to `=`, which compares the elapsed virtual milliseconds
// exactly as a double. For example, `expect time >= 1500` holds at 1500.0 or later.
void ScenarioExecution::ExpectTime(const Args& args) {
  RequireStarted();
  std::string relation = "=";
  size_t at = 0;
  if (!args.empty() && (args[0].text == ">=" || args[0].text == "<=" || args[0].text == "=")) {
    relation = args[0].text;
    at = 1;
  }
  const int64_t wanted = Number(Arg(args, at, "milliseconds"));
  const double actual = std::chrono::duration<double, std::milli>(world_.TimeSinceStart()).count();
  const bool holds = relation == ">="   ? actual >= static_cast<double>(wanted)
                     : relation == "<=" ? actual <= static_cast<double>(wanted)
                                        : actual == static_cast<double>(wanted);
  if (!holds) {
    std::ostringstream got;
    // The actual value is written with the stream's default formatting, so a fraction of a
    // millisecond shows in the message.
    got << actual;
    Fail("expected time " + relation + " " + std::to_string(wanted) + ", got " + got.str());
  }
}

}  // namespace kv8::scenario
