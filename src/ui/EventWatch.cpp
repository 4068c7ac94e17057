#include "ui/EventWatch.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "drive/DriveReads.h"
#include "drive/ParameterCaptions.h"
#include "drive/ParameterMirror.h"
#include "drive/RegisterMap.h"
#include "forms/HandlerBinding.h"
#include "ui/CaptionCatalogue.h"
#include "ui/Tool.h"

namespace kv8::ui {
namespace {

// The panel's label that names each alarm bit, bit 0 first; bit 11 is named by whichever of its
// two labels the variant shows, bit 13 has no lamp.
constexpr std::array<std::string_view, 16> kAlarmLabels = {
    "Label84",  "Label88",  "Label148", "Label95", "Label113", "Label114", "Label97", "Label115",
    "Label116", "Label124", "Label63",  "Label89", "Label167", "",         "Label64", "Label61",
};
constexpr std::string_view kAlarm11OtherLabel = "Label147";

// The drive states worth an event, with the label of their lamp.
struct DriveStateRow {
  uint16_t mask;
  std::string_view code;
  std::string_view label;
};
constexpr DriveStateRow kStates[] = {
    {drive::status::kDriveEnabled, "enabled", "Label3"},
    {drive::status::kInPosition, "in-position", "Label9"},
    {drive::status::kPwmSaturation, "saturation", "Label149"},
};

// The technician's commands: the control, the event of it that gives the command, and the
// command's code. The value it set, where it sets one, is read after its handler ran.
struct CommandRow {
  std::string_view control;
  forms::ControlEvent event;
  std::string_view code;
};
const CommandRow kCommands[] = {
    {"SpeedButton1", forms::kMouseDown, "jog+"},
    {"SpeedButton2", forms::kMouseDown, "jog-"},
    {"SpeedButton3", forms::kClick, "start"},
    {"SpeedButton4", forms::kMouseDown, "stop"},
    {"SpeedButton5", forms::kClick, "emergency"},
    {"SpeedButton6", forms::kMouseDown, "alarm-reset"},
    {"CheckBox14", forms::kClick, "pc-control"},
    {"CheckBox6", forms::kClick, "program"},
};

// Handlers after which the tool's state is looked at at once, not at the next tick: connect,
// disconnect, the firmware transfer's start, the panels' own test-mode switches.
constexpr std::string_view kWatchedClicks[] = {"Button1", "Button3", "Button5"};

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

// A label's caption as a name: without the blanks, dots and colon that align it in its panel.
std::string CaptionName(std::string caption) {
  const size_t end = caption.find_last_not_of(" .:");
  caption.erase(end == std::string::npos ? 0 : end + 1);
  const size_t begin = caption.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : caption.substr(begin);
}

// Runs `after` once the handler in `slot` (if any) has run.
void RunAfter(std::function<void()>& slot, std::function<void()> after) {
  slot = [before = std::move(slot), after = std::move(after)] {
    if (before) before();
    after();
  };
}

// Which events the trend marks, and how: what was done and what came of it, not the drive's
// states, which change with every move, nor the connection, with which the history begins.
std::optional<trend::TrendEvent> TrendMarkOf(const diagnostics::DriveEvent& event) {
  using trend::TrendEvent;
  if (event.kind == "command") {
    if (event.code == "jog+" || event.code == "jog-") return TrendEvent::Jog;
    if (event.code == "start") return TrendEvent::Start;
    if (event.code == "stop") return TrendEvent::Stop;
    if (event.code == "emergency") return TrendEvent::Emergency;
    return TrendEvent::Other;
  }
  if (event.kind == "alarm") {
    if (event.newValue == "on") return TrendEvent::Alarm;
    return std::nullopt;
  }
  if (event.kind == "link")
    return event.code == "lost" ? TrendEvent::LinkLost : TrendEvent::LinkBack;
  if (event.kind == "state" || event.kind == "connection") return std::nullopt;
  if (event.kind == "drive" && event.code != "changed") return std::nullopt;
  return TrendEvent::Other;
}

// "Allarme 3: Errore di inseguimento", "Parametro: Velocità di jog [rpm] 300 → 700".
std::string TrendLabel(const diagnostics::DriveEvent& event, const std::string& kindName) {
  std::string label = kindName;
  if (event.kind == "alarm") label += " " + event.code;
  label += ": " + (event.text.empty() ? event.code : event.text);
  if (!event.oldValue.empty() && event.kind != "alarm") label += " " + event.oldValue + " →";
  if (!event.newValue.empty() && event.kind != "alarm") label += " " + event.newValue;
  return label;
}

}  // namespace

void EventWatch::Bind() {
  diagnostics::EventLog& log = tool_.eventLog;
  log.Drive = [this] { return drive_; };
  log.Text = [this](std::string_view key) { return TextOf(key); };
  log.Added = [this] {
    tool_.eventWindow.ShowEvents();
    tool_.eventWindow.ShowFileState();
  };
  auto wrapRead = [this](std::function<void(const std::optional<drive::StatusBlock>&)>& slot) {
    slot = [this, before = std::move(slot)](const std::optional<drive::StatusBlock>& block) {
      if (before) before(block);
      StatusBlockRead(block);
    };
  };
  wrapRead(tool_.operatingMode.StatusBlockRead);
  wrapRead(tool_.parameterPanel.StatusBlockRead);
  tool_.link.transactions.DriveCameBack =
      [this, before = std::move(tool_.link.transactions.DriveCameBack)] {
        cameBack_ = true;
        if (before) before();
      };
  for (const std::string_view name : kWatchedClicks)
    RunAfter(tool_.application.Get(name).handlers.onClick, [this] { AfterStep(); });
  BindCommands();
  BindParameterWrites();
}

void EventWatch::BindCommands() {
  forms::Application& application = tool_.application;
  for (const CommandRow& row : kCommands) {
    forms::Control& control = application.Get(row.control);
    RunAfter(control.handlers.*row.event, [this, &control, code = std::string(row.code)] {
      if (code == "pc-control") {
        Record("command", code, "command.pc-control", {}, OnOff(control.Checked()));
      } else if (code == "program") {
        const bool start = control.Checked();
        Record("command", start ? "program-start" : "program-end",
               start ? "command.program-start" : "command.program-end");
      } else if (code == "emergency") {
        const bool on = (tool_.link.transactions.ControlWord() & drive::control::kEmergencyOn) != 0;
        Record("command", code, "command.emergency", {}, OnOff(on));
      } else {
        Record("command", code, "command." + code);
      }
    });
  }
  // A target is given with Enter in its edit.
  forms::Control& target = application.Get("Edit4");
  target.handlers.onKeyPress = [this, &target,
                                before = std::move(target.handlers.onKeyPress)](char& key) {
    const bool enter = key == '\r';
    if (before) before(key);
    if (enter) Record("command", "target", "command.target", {}, target.Text());
  };
  // Store and load defaults on the parameter panel; the restore of a file's differences.
  forms::Control& store = application.Get("SpeedButton8");
  RunAfter(store.handlers.onClick, [this] {
    const bool sent = tool_.application.Get("Label303").Visible();
    Record("store", "store", "store.store", {}, sent ? "ok" : "failed");
  });
  RunAfter(application.Get("SpeedButton37").handlers.onClick,
           [this] { Record("restore", "defaults", "control:SpeedButton37"); });
  RunAfter(application.Get("Form4.Button1").handlers.onClick,
           [this] { Record("restore", "file", "restore.restore"); });
}

void EventWatch::BindParameterWrites() {
  auto& slot = tool_.link.transactions.UpdateParameterMirror;
  slot = [this, before = std::move(slot)](int32_t reg, int32_t value) {
    const drive::ParameterRow* row = drive::FindParameterByRegister(reg);
    const bool first = row != nullptr && row->reg == reg;
    const int32_t old = first ? drive::MirrorValue(tool_.parameterState, *row) : 0;
    if (before) before(reg, value);
    if (!first) return;
    const int32_t now = drive::MirrorValue(tool_.parameterState, *row);
    std::string key;
    for (const drive::ParameterCaption& caption : drive::kParameterCaptions) {
      if (caption.name == row->name) key = "control:" + std::string(caption.control);
    }
    Record("parameter", std::string(row->name), key, std::to_string(old), std::to_string(now));
  };
}

void EventWatch::StatusBlockRead(const std::optional<drive::StatusBlock>& block) {
  if (!block) return;
  const uint16_t alarms = block->values.AlarmWord;
  // An alarm already on at the first read after a (re)start of the link is told as coming on.
  const uint16_t before = alarms_.value_or(0);
  for (int bit = 0; bit < 16; ++bit) {
    const auto mask = static_cast<uint16_t>(1u << bit);
    if (((alarms ^ before) & mask) == 0) continue;
    std::string_view label = kAlarmLabels[static_cast<size_t>(bit)];
    if (mask == drive::alarm::kWatchDogOrParameterNumber &&
        !tool_.application.Get(label).Visible()) {
      label = kAlarm11OtherLabel;
    }
    const bool on = (alarms & mask) != 0;
    Record("alarm", std::to_string(bit),
           label.empty() ? std::string() : "control:" + std::string(label), OnOff(!on), OnOff(on));
  }
  alarms_ = alarms;
  // A state is told only when it changes: its value at a connect is no news.
  const uint16_t states = block->StatusWord;
  if (states_) {
    for (const DriveStateRow& row : kStates) {
      if (((states ^ *states_) & row.mask) == 0) continue;
      const bool on = (states & row.mask) != 0;
      Record("state", std::string(row.code), "control:" + std::string(row.label), OnOff(!on),
             OnOff(on));
    }
  }
  states_ = states;
}

void EventWatch::AfterStep() {
  // The session runs from a connect that went through until "Disconnetti"; the link's own flag
  // stays set after it.
  const bool connected =
      tool_.link.transactions.Connected() != 0 && tool_.startUp.disconnectButton.Visible();
  const bool lost = connected && tool_.link.driver.CurrentRecord().lost != 0;
  if (connected && !connected_) {
    drive_ = CurrentDrive();
    Record("connection", "connect", "connection.connect");
    alarms_.reset();
    states_.reset();
  }
  if (lost != linkLost_ && connected) {
    Record("link", lost ? "lost" : "back", lost ? "link.lost" : "link.back");
    alarms_.reset();
    states_.reset();
  }
  if (cameBack_ && tool_.connectionState.NodePresent != 0) {
    cameBack_ = false;
    const diagnostics::EventDrive now = CurrentDrive();
    const bool changed = now.model != drive_.model || now.hardware != drive_.hardware ||
                         now.software != drive_.software;
    const std::string before = drive_.model + " " + drive_.hardware + " " + drive_.software;
    drive_ = now;
    if (changed) {
      Record("drive", "changed", "drive.changed", before,
             now.model + " " + now.hardware + " " + now.software);
    } else {
      Record("drive", "returned", "drive.returned");
    }
    alarms_.reset();
    states_.reset();
  }
  const bool testMode = tool_.pollState.DriveTestMode;
  if (testMode != testMode_)
    Record("testmode", OnOff(testMode), testMode ? "testmode.on" : "testmode.off");
  const bool started = tool_.firmwareState.transferStarted;
  if (started && !transferStarted_)
    Record("firmware", "start", "firmware.start", drive_.software, {});
  const bool completed = tool_.pollState.UpgradeCompleted;
  if (completed && !upgradeCompleted_) Record("firmware", "end", "firmware.end", drive_.software);
  const bool fault = tool_.firmwareState.TransferFault != 0;
  if (fault && !transferFault_) Record("firmware", "aborted", "firmware.aborted");
  if (!connected && connected_) Record("connection", "disconnect", "connection.disconnect");

  connected_ = connected;
  linkLost_ = lost;
  testMode_ = testMode;
  transferStarted_ = started;
  upgradeCompleted_ = completed;
  transferFault_ = fault;
  if (connected && tool_.connectionState.NodePresent != 0 && !cameBack_) drive_ = CurrentDrive();
  tool_.eventWindow.ShowFileState();
}

void EventWatch::Record(std::string_view kind, std::string code, std::string textKey,
                        std::string oldValue, std::string newValue) {
  diagnostics::EventLog& log = tool_.eventLog;
  log.Record(kind, std::move(code), std::move(textKey), std::move(oldValue), std::move(newValue));
  const diagnostics::DriveEvent& event = log.Events().back();
  if (const std::optional<trend::TrendEvent> mark = TrendMarkOf(event))
    tool_.trendRecorder.Mark(*mark, TrendLabel(event, TextOf("kind." + event.kind)));
}

diagnostics::EventDrive EventWatch::CurrentDrive() const {
  diagnostics::EventDrive drive;
  drive.port = tool_.link.driver.CurrentRecord().name;
  drive.node = std::to_string(tool_.link.transactions.NodeId());
  if (tool_.connectionState.NodePresent == 0) return drive;
  const drive::DriveIdentity identity = drive::DecodeIdentity(
      tool_.link.transactions.SoftwareVersion(), tool_.link.transactions.DriveIdentity());
  drive.model = tool_.connectionState.ModelDesignation.empty()
                    ? std::to_string(identity.modelCode)
                    : tool_.connectionState.ModelDesignation;
  drive.hardware = std::to_string(identity.hardwareVersion);
  drive.software =
      std::to_string(identity.softwareMajor) + "." + std::to_string(identity.softwareMinor);
  return drive;
}

std::string EventWatch::TextOf(std::string_view key) const {
  if (key.starts_with("control:")) {
    const forms::Control* control = tool_.application.Find(key.substr(8));
    return control == nullptr ? std::string() : CaptionName(control->Caption());
  }
  const bool italian = tool_.language.UiLanguage != language::kEnglish;
  for (const CaptionRow& row : EventTextCatalogue()) {
    if (row.control == key) return std::string(italian ? row.italian : row.english);
  }
  return std::string(key);
}

}  // namespace kv8::ui
