#include "scenario/ScenarioExecution.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>

#include "forms/Color.h"
#include "forms/Property.h"
#include "forms/VirtualTime.h"
#include "link/Crc16.h"
#include "sim/FaultInjector.h"

namespace kv8::scenario {
namespace {

using forms::UiEvent;

[[noreturn]] void Fail(const std::string& message) {
  throw ScenarioFailure(message);
}

const Token& Arg(const std::vector<Token>& args, size_t index, std::string_view what) {
  if (index >= args.size()) Fail("missing " + std::string(what));
  return args[index];
}

int64_t Number(const Token& token) {
  const std::optional<int64_t> value = ParseScenarioNumber(token.text);
  if (!value || token.quoted) Fail("not a number: " + token.text);
  return *value;
}

bool OnOff(const Token& token) {
  if (token.text == "on") return true;
  if (token.text == "off") return false;
  Fail("expected on or off, got " + token.text);
}

std::string Quoted(const std::string& text) {
  return forms::FormatPropertyValue(forms::PropertyValue(text));
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
        << int{bytes[i]};
  }
  return out.str();
}

std::vector<uint8_t> ParseHexBytes(std::vector<Token>::const_iterator first,
                                   std::vector<Token>::const_iterator last) {
  std::vector<uint8_t> bytes;
  for (auto it = first; it != last; ++it) {
    std::istringstream words(it->text);
    std::string word;
    while (words >> word) {
      std::string digits = word;
      if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
      }
      unsigned value = 0;
      size_t used = 0;
      try {
        value = std::stoul(digits, &used, 16);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != digits.size() || digits.empty() || digits.size() > 2) {
        Fail("not a hexadecimal byte: " + word);
      }
      bytes.push_back(static_cast<uint8_t>(value));
    }
  }
  return bytes;
}

// Splits "Form2.Memo1.line[0]" into the control and the property.
std::pair<std::string, std::string> SplitProperty(const std::string& text) {
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    Fail("expected NAME.PROPERTY, got " + text);
  }
  return {text.substr(0, dot), text.substr(dot + 1)};
}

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

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("no file " + Quoted(path.string()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The event as a scenario line would write it, for the trace.
std::string Describe(const UiEvent& event) {
  std::string text = std::string(forms::UiEventKindName(event.kind)) + " " + event.control;
  switch (event.kind) {
    case forms::UiEventKind::KeyPress:
      return text +
             (event.key == forms::kEnterKey ? " enter" : " " + Quoted(std::string(1, event.key)));
    case forms::UiEventKind::Check:
      return text + (event.on ? " on" : " off");
    case forms::UiEventKind::TypeText:
    case forms::UiEventKind::EditText:
    case forms::UiEventKind::Select:
    case forms::UiEventKind::DialogAccept:
      return text + " " + Quoted(event.text);
    default:
      return text;
  }
}

using Handlers = forms::Control::Handlers;

// The handlers the trace names, by the event that runs them: "Button1Click", "Edit5Exit".
struct HandlerSlot {
  std::function<void()> Handlers::*handler;
  std::string_view event;
};
constexpr HandlerSlot kTracedHandlers[] = {
    {&Handlers::onClick, "Click"},     {&Handlers::onMouseDown, "MouseDown"},
    {&Handlers::onMouseUp, "MouseUp"}, {&Handlers::onExit, "Exit"},
    {&Handlers::onChange, "Change"},   {&Handlers::onExpand, "Expand"},
    {&Handlers::onClose, "Close"},
};

}  // namespace

ScenarioExecution::ScenarioExecution(std::ostream* trace) : trace_(trace) {
  commands_ = {
      {"host", &ScenarioExecution::Host},       {"ports", &ScenarioExecution::Ports},
      {"setting", &ScenarioExecution::Setting}, {"start", &ScenarioExecution::Start},
      {"drive", &ScenarioExecution::Drive},     {"port", &ScenarioExecution::Port},
      {"click", &ScenarioExecution::Click},     {"press", &ScenarioExecution::Press},
      {"release", &ScenarioExecution::Release}, {"type", &ScenarioExecution::Type},
      {"key", &ScenarioExecution::Key},         {"leave", &ScenarioExecution::Leave},
      {"select", &ScenarioExecution::Select},   {"check", &ScenarioExecution::Check},
      {"expand", &ScenarioExecution::Expand},   {"collapse", &ScenarioExecution::Collapse},
      {"dialog", &ScenarioExecution::Dialog},   {"errorbox", &ScenarioExecution::ErrorBox},
      {"file", &ScenarioExecution::File},       {"tick", &ScenarioExecution::Tick},
      {"wait", &ScenarioExecution::Wait},       {"expect", &ScenarioExecution::Expect},
      {"clear", &ScenarioExecution::ClearTx},   {"close", &ScenarioExecution::Close},
  };
  if (trace_ != nullptr) {
    world_.Drive().SetMonitor([this](sim::SimulatedDrive::Direction direction,
                                     std::span<const uint8_t> bytes, platform::Duration) {
      TraceLine(std::string(direction == sim::SimulatedDrive::Direction::ToDrive ? "tx " : "rx ") +
                Hex({bytes.begin(), bytes.end()}));
    });
  }
}

void ScenarioExecution::Run(const ScenarioLine& line) {
  const auto command = commands_.find(line.tokens.front().text);
  if (command == commands_.end() || line.tokens.front().quoted) {
    Fail("unknown command " + line.tokens.front().text);
  }
  const Args args(line.tokens.begin() + 1, line.tokens.end());
  (this->*command->second)(args);
}

void ScenarioExecution::TraceLine(const std::string& text) {
  if (trace_ == nullptr) return;
  const double ms = std::chrono::duration<double, std::milli>(world_.Clock().Now()).count();
  *trace_ << std::fixed << std::setprecision(3) << std::setw(12) << ms << " ms  " << text << '\n';
}

void ScenarioExecution::RequireStarted() const {
  if (!world_.Started()) Fail("the tool has not been started (start)");
}

void ScenarioExecution::RequireNotStarted(std::string_view command) const {
  if (world_.Started()) Fail(std::string(command) + " must come before start");
}

// --- before start -------------------------------------------------------------------------

void ScenarioExecution::Host(const Args& args) {
  RequireNotStarted("host");
  const Token& name = Arg(args, 0, "computer name");
  if (!name.quoted && name.text == "none") {
    world_.SetHost(std::nullopt);
  } else {
    world_.SetHost(name.text);
  }
}

void ScenarioExecution::Ports(const Args& args) {
  RequireNotStarted("ports");
  std::vector<std::string> names;
  if (!(args.size() == 1 && !args[0].quoted && args[0].text == "none")) {
    for (const Token& token : args)
      names.push_back(token.text);
  }
  world_.SetListedPorts(std::move(names));
}

void ScenarioExecution::Setting(const Args& args) {
  RequireNotStarted("setting");
  const std::string& name = Arg(args, 0, "setting name").text;
  const Token& value = Arg(args, 1, "setting value");
  if (name == "ReservedComputerPrefix") {
    world_.Settings().ReservedComputerPrefix = value.text;
  } else if (name == "BootEntryWord") {
    world_.Settings().BootEntryWord = static_cast<uint32_t>(Number(value));
    world_.Drive().Model().SetBootEntryWord(world_.Settings().BootEntryWord);
  } else {
    Fail("unknown setting " + name);
  }
}

void ScenarioExecution::Start(const Args&) {
  RequireNotStarted("start");
  world_.Start();
  TraceLine("start");
  if (trace_ != nullptr) {
    forms::ToolLoop& loop = world_.Tool().loop;
    loop.SetTickHandler([this, tick = loop.TickHandler()] {
      TraceLine("tick (Timer_200msTimer)");
      if (tick) tick();
    });
    TraceHandlers();
  }
}

void ScenarioExecution::TraceHandlers() {
  // Every handler the logic bound, wrapped so that each run writes its name first; the logic
  // binds them all while the tool is built.
  forms::Application& application = world_.Tool().application;
  for (forms::Form& form : application.Forms()) {
    const bool mainWindow = &form == &application.MainForm();
    for (forms::Control& control : form.Controls()) {
      // Named as a scenario line names the control.
      const std::string name = mainWindow ? control.Name() : control.QualifiedName();
      for (const HandlerSlot& slot : kTracedHandlers) {
        std::function<void()>& handler = control.handlers.*slot.handler;
        if (!handler) continue;
        handler = [this, label = name + std::string(slot.event), inner = std::move(handler)] {
          TraceLine("handler " + label);
          inner();
        };
      }
      if (auto& keyPress = control.handlers.onKeyPress) {
        keyPress = [this, label = name + "KeyPress", inner = std::move(keyPress)](char& key) {
          TraceLine("handler " + label);
          inner(key);
        };
      }
      if (auto& canClose = control.handlers.onCanClose) {
        canClose = [this, label = name + "CanClose", inner = std::move(canClose)](bool& can) {
          TraceLine("handler " + label);
          inner(can);
        };
      }
    }
  }
}

// --- the simulated drive ------------------------------------------------------------------

void ScenarioExecution::Drive(const Args& args) {
  const std::string& what = Arg(args, 0, "drive setting").text;
  sim::SimulatedDrive& drive = world_.Drive();
  auto value = [&](size_t index) { return Number(Arg(args, index, "value")); };
  if (what == "port") {
    world_.MoveDriveTo(Arg(args, 1, "port name").text);
  } else if (what == "node") {
    drive.SetNode(static_cast<uint8_t>(value(1)));
  } else if (what == "model") {
    drive.SetModelCode(static_cast<uint8_t>(value(1)));
  } else if (what == "hw") {
    drive.SetHardwareVersion(static_cast<uint8_t>(value(1)));
  } else if (what == "sw") {
    drive.SetSoftwareVersion(static_cast<uint16_t>(value(1)));
  } else if (what == "holding") {
    drive.SetHolding(static_cast<uint16_t>(value(1)), static_cast<uint16_t>(value(2)));
  } else if (what == "input") {
    drive.SetInput(static_cast<uint16_t>(value(1)), static_cast<uint16_t>(value(2)));
  } else if (what == "pin" || what == "unpin") {
    const std::string& space = Arg(args, 1, "input or holding").text;
    const auto address = static_cast<uint16_t>(value(2));
    if (space != "input" && space != "holding") Fail("expected input or holding, got " + space);
    if (what == "pin") {
      const auto pinned = static_cast<uint16_t>(value(3));
      space == "input" ? drive.PinInput(address, pinned) : drive.PinHolding(address, pinned);
    } else {
      space == "input" ? drive.UnpinInput(address) : drive.UnpinHolding(address);
    }
  } else if (what == "fault") {
    DriveFault(Args(args.begin() + 1, args.end()));
  } else if (what == "boot") {
    const Token& mode = Arg(args, 1, "on, off or ack");
    if (mode.text == "ack") {
      const Token& ack = Arg(args, 2, "acknowledgement");
      if (!ack.quoted && ack.text == "none") {
        drive.SetBootAck(std::nullopt);
      } else if (ack.text.size() == 1) {
        drive.SetBootAck(static_cast<uint8_t>(ack.text[0]));
      } else {
        Fail("the acknowledgement is one character or none");
      }
    } else if (OnOff(mode)) {
      drive.EnterBootLoader();
    } else {
      drive.LeaveBootLoader();
    }
  } else {
    Fail("unknown drive setting " + what);
  }
}

void ScenarioExecution::DriveFault(const Args& args) {
  const std::string& kind = Arg(args, 0, "fault kind").text;
  if (kind == "none") {
    world_.Drive().ClearFaults();
    return;
  }
  const std::optional<sim::FaultKind> faultKind = sim::FaultKindFromName(kind);
  if (!faultKind) Fail("unknown fault " + kind);
  sim::Fault fault{*faultKind, 0};
  std::optional<uint32_t> count;
  bool hasParameter = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].text == "count") {
      count = static_cast<uint32_t>(Number(Arg(args, ++i, "count")));
    } else {
      fault.parameter = static_cast<uint32_t>(Number(args[i]));
      hasParameter = true;
    }
  }
  // Without its figure a delay of 0 or a default code would pass for the fault the line means.
  if (*faultKind == sim::FaultKind::Exception && !hasParameter) Fail("missing exception code");
  if (*faultKind == sim::FaultKind::Delay && !hasParameter) Fail("missing delay in ms");
  world_.Drive().SetFault(fault, count);
}

void ScenarioExecution::Port(const Args& args) {
  if (Arg(args, 0, "refuse").text != "refuse") Fail("expected port refuse SETTING");
  const std::string& setting = Arg(args, 1, "setting").text;
  using Setting = platform::FakeLine::Setting;
  const std::map<std::string, Setting> settings = {{"baud", Setting::BaudRate},
                                                   {"bytesize", Setting::ByteSize},
                                                   {"parity", Setting::Parity},
                                                   {"stopbits", Setting::StopBits}};
  const auto found = settings.find(setting);
  if (found == settings.end()) Fail("unknown line setting " + setting);
  world_.DriveLine().RefuseSetting(found->second, true);
}

// --- the user -------------------------------------------------------------------------------

void ScenarioExecution::UserEvent(const UiEvent& event) {
  RequireStarted();
  forms::Application& application = world_.Tool().application;
  forms::Control& control = application.Get(event.control);
  const bool nonVisual = forms::IsFileDialog(control.Kind());
  forms::Form& form = application.FormOf(control);
  if (!nonVisual && (!form.Showing(control) || !form.Usable(control))) {
    // The user cannot reach it: nothing happens.
    TraceLine(Describe(event) + " (not reachable: ignored)");
    return;
  }
  TraceLine(Describe(event));
  const std::string boxBefore = application.ErrorBoxText();
  // The reason names the control already.
  const forms::DispatchResult result = application.Dispatch(event);
  if (!result) Fail(result.reason);
  if (application.ErrorBoxShown() && application.ErrorBoxText() != boxBefore) {
    TraceLine("errorbox " + Quoted(application.ErrorBoxText()));
  }
}

void ScenarioExecution::Click(const Args& args) {
  UserEvent(UiEvent::Click(Arg(args, 0, "control").text));
}

void ScenarioExecution::Press(const Args& args) {
  UserEvent(UiEvent::MouseDown(Arg(args, 0, "control").text));
}

void ScenarioExecution::Release(const Args& args) {
  UserEvent(UiEvent::MouseUp(Arg(args, 0, "control").text));
}

void ScenarioExecution::Type(const Args& args) {
  UserEvent(UiEvent::Type(Arg(args, 0, "control").text, Arg(args, 1, "text").text));
}

void ScenarioExecution::Key(const Args& args) {
  const std::string& control = Arg(args, 0, "control").text;
  const Token& key = Arg(args, 1, "key");
  if (!key.quoted && key.text == "enter") {
    UserEvent(UiEvent::Key(control, forms::kEnterKey));
  } else if (key.quoted && key.text.size() == 1) {
    UserEvent(UiEvent::Key(control, key.text[0]));
  } else {
    Fail("a key is enter or one character in quotes");
  }
}

void ScenarioExecution::Leave(const Args& args) {
  UserEvent(UiEvent::Leave(Arg(args, 0, "control").text));
}

void ScenarioExecution::Select(const Args& args) {
  UserEvent(UiEvent::Select(Arg(args, 0, "control").text, Arg(args, 1, "item").text));
}

void ScenarioExecution::Check(const Args& args) {
  UserEvent(UiEvent::Check(Arg(args, 0, "control").text, OnOff(Arg(args, 1, "on or off"))));
}

void ScenarioExecution::Expand(const Args& args) {
  UserEvent(UiEvent::Expand(Arg(args, 0, "control").text));
}

void ScenarioExecution::Collapse(const Args& args) {
  UserEvent(UiEvent::Collapse(Arg(args, 0, "control").text));
}

void ScenarioExecution::Close(const Args& args) {
  UserEvent(UiEvent::CloseWindow(Arg(args, 0, "window").text));
}

void ScenarioExecution::Dialog(const Args& args) {
  const std::string& dialog = Arg(args, 0, "dialog").text;
  const std::string& answer = Arg(args, 1, "accept or cancel").text;
  if (answer == "accept") {
    UserEvent(UiEvent::DialogAccept(dialog, world_.ResolvePath(Arg(args, 2, "path").text)));
  } else if (answer == "cancel") {
    UserEvent(UiEvent::DialogCancel(dialog));
  } else {
    Fail("expected accept or cancel, got " + answer);
  }
}

void ScenarioExecution::ErrorBox(const Args& args) {
  RequireStarted();
  if (Arg(args, 0, "close").text != "close") Fail("expected errorbox close");
  const forms::DispatchResult result = world_.Tool().application.Dispatch(UiEvent::ErrorBoxClose());
  if (!result) Fail(result.reason);
}

void ScenarioExecution::File(const Args& args) {
  const std::filesystem::path path = world_.ResolvePath(Arg(args, 0, "path").text);
  if (Arg(args, 1, "hex").text != "hex") Fail("expected file \"path\" hex \"bytes\"");
  const std::vector<uint8_t> bytes = ParseHexBytes(args.begin() + 2, args.end());
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + Quoted(path.string()));
}

// --- time -----------------------------------------------------------------------------------

void ScenarioExecution::Tick(const Args& args) {
  RequireStarted();
  const int64_t count = args.empty() ? 1 : Number(args[0]);
  forms::RunTicks(world_.Tool().loop, world_.Clock(), static_cast<int>(count));
}

void ScenarioExecution::Wait(const Args& args) {
  RequireStarted();
  forms::RunFor(world_.Tool().loop, world_.Clock(),
                platform::Milliseconds(Number(Arg(args, 0, "milliseconds"))));
}

// --- checks ---------------------------------------------------------------------------------

void ScenarioExecution::Expect(const Args& args) {
  const std::string& what = Arg(args, 0, "what to expect").text;
  const Args rest(args.begin() + 1, args.end());
  if (what == "state") return ExpectState(rest);
  if (what == "tx" || what == "none") return ExpectTx(args);
  if (what == "drive") return ExpectDriveRegister(rest);
  if (what == "errorbox" || what == "no") return ExpectErrorBox(args);
  if (what == "dialog") return ExpectDialog(rest);
  if (what == "file") return ExpectFile(rest);
  if (what == "time") return ExpectTime(rest);
  ExpectProperty(args);
}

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
  if (property == "lines") {
    actual = std::to_string(control.Lines().size());
    wanted = std::to_string(Number(expected[0]));
  } else if (property.rfind("line[", 0) == 0 && property.back() == ']') {
    const std::optional<int64_t> index =
        ParseScenarioNumber(property.substr(5, property.size() - 6));
    if (!index) Fail("bad line index in " + property);
    const auto& lines = control.Lines();
    const int64_t at = *index < 0 ? static_cast<int64_t>(lines.size()) + *index : *index;
    actual =
        at >= 0 && at < static_cast<int64_t>(lines.size())
            ? Quoted(lines[static_cast<size_t>(at)])
            : "no line " + std::to_string(*index) + " (" + std::to_string(lines.size()) + " lines)";
    wanted = Quoted(expected[0].text);
  } else {
    const std::optional<forms::Property> parsed = forms::ParsePropertyName(property);
    if (!parsed) Fail("unknown property " + property);
    const forms::PropertyValue value = control.Get(*parsed);
    actual = forms::FormatPropertyValue(value);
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
  if ((actual == wanted) != (relation == "=")) {
    Fail("expected " + name + "." + property + " " + relation + " " + wanted + ", got " + actual);
  }
}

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

void ScenarioExecution::ExpectTx(const Args& args) {
  RequireStarted();
  std::deque<std::vector<uint8_t>>& frames = world_.PendingFrames();
  if (args[0].text == "none") {
    if (!frames.empty()) Fail("expected no frame, got " + Hex(frames.front()));
    return;
  }
  auto last = args.end();
  const bool withCrc = args.size() > 1 && args.back().text == "crc" && !args.back().quoted;
  if (withCrc) --last;
  std::vector<uint8_t> expected = ParseHexBytes(args.begin() + 1, last);
  if (withCrc) {
    const uint16_t crc = link::ModbusCrc16(expected.data(), expected.size());
    expected.push_back(static_cast<uint8_t>(crc & 0xFF));
    expected.push_back(static_cast<uint8_t>(crc >> 8));
  }
  if (frames.empty()) Fail("expected tx " + Hex(expected) + ", got no frame");
  const std::vector<uint8_t> actual = frames.front();
  frames.pop_front();
  if (actual != expected) Fail("expected tx " + Hex(expected) + ", got " + Hex(actual));
}

void ScenarioExecution::ClearTx(const Args& args) {
  if (Arg(args, 0, "tx").text != "tx") Fail("expected clear tx");
  world_.ClearFrames();
}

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

void ScenarioExecution::ExpectDialog(const Args& args) {
  RequireStarted();
  const std::string& name = Arg(args, 0, "dialog").text;
  if (!world_.Tool().application.Get(name).DialogOpen()) {
    Fail("expected dialog " + name + " open, got it closed");
  }
}

void ScenarioExecution::ExpectFile(const Args& args) {
  const std::filesystem::path path = world_.ResolvePath(Arg(args, 0, "path").text);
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
    got << actual;
    Fail("expected time " + relation + " " + std::to_string(wanted) + ", got " + got.str());
  }
}

}  // namespace kv8::scenario
