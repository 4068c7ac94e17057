#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Kv8InstallSettings.h"
#include "connection/Connection.h"
#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "diagnostics/EncoderTest.h"
#include "diagnostics/EncoderTestState.h"
#include "diagnostics/EventLog.h"
#include "diagnostics/EventWindow.h"
#include "diagnostics/MessageMonitor.h"
#include "diagnostics/MonitorState.h"
#include "drive/ParameterState.h"
#include "firmware/FirmwareState.h"
#include "firmware/FirmwareTransfer.h"
#include "forms/Application.h"
#include "forms/ToolLoop.h"
#include "language/Language.h"
#include "link/Link.h"
#include "operation/MotionCommands.h"
#include "operation/MotionState.h"
#include "operation/OperatingMode.h"
#include "operation/OperatingState.h"
#include "operation/PositionProgram.h"
#include "operation/ProgramState.h"
#include "operation/TrendRecorder.h"
#include "parameters/CompareWindow.h"
#include "parameters/ParameterBackup.h"
#include "parameters/ParameterPanel.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/SerialDevice.h"
#include "trend/TrendHistory.h"
#include "ui/EventWatch.h"
#include "ui/Navigation.h"
#include "ui/TrendWindow.h"
#include "ui/Windows.h"

namespace kv8::ui {

// What the tool needs of the operating system.
struct ToolPlatform {
  platform::Clock& clock;
  platform::SerialSystem& serial;
  const platform::HostInfo& host;
};

// Settings of the installation; tests inject their own.
struct ToolSettings {
  std::string ReservedComputerPrefix = install::kReservedComputerPrefix;
  uint32_t BootEntryWord = install::kBootEntryWord;
  // Where the event log keeps one file a day; empty keeps nothing between runs.
  std::string EventFolder;
};

// The controls the main window's creation handler sets up.
struct StartUpControls {
  forms::Control& firmwareProgressBar;
  forms::Control& portBox;
  forms::Control& statusAndAlarms;
  std::array<std::reference_wrapper<forms::Control>, 4> programMarkers;
  forms::Control& masterSettings;
  forms::Control& connectButton;
  forms::Control& disconnectButton;
  forms::Control& reservedData;
  forms::Control& firmwarePanel;

  static StartUpControls Find(forms::Application& application);
};

// A value of the tool's state by its defined name, for checks.
using StateValue = std::variant<int64_t, std::string>;

// One instance of the tool: its windows, its state, its logic and its loop, in that order of
// construction. Two tools share nothing; a test makes a fresh one in one line.
class Tool {
 public:
  explicit Tool(ToolPlatform platform, ToolSettings settings = {});
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // Runs the main window's creation handler; call it once, before the loop runs.
  void Start();
  // The tool's state by its defined name (ControlWord, NodePresent, ActivePanel, ...).
  std::optional<StateValue> State(std::string_view name) const;

  const ToolPlatform platform;
  const ToolSettings settings;

  forms::Application application{DeclareWindows};
  StartUpControls startUp = StartUpControls::Find(application);
  link::Link link;
  connection::ConnectionState connectionState;
  connection::PollState pollState;
  language::Language language;
  drive::ParameterState parameterState;
  operation::MotionState motionState;
  operation::OperatingState operatingState;
  operation::ProgramState programState;
  diagnostics::MonitorState monitorState;
  firmware::FirmwareState firmwareState;
  diagnostics::EncoderTestState encoderTestState;
  // Kept from every status-block read, whatever panel or window is shown.
  trend::TrendHistory trendHistory{operation::TrendSeriesInfo()};

  connection::Connection connection;
  connection::PollCycle pollCycle;
  ui::Navigation navigation;
  parameters::ParameterPanel parameterPanel;
  operation::PositionProgram program;
  operation::MotionCommands motionCommands;
  operation::OperatingMode operatingMode;
  firmware::FirmwareTransfer firmware;
  diagnostics::MessageMonitor monitor;
  diagnostics::EncoderTest encoderTest;
  operation::TrendRecorder trendRecorder{trendHistory, platform.clock};
  ui::TrendWindow trendWindow{application, trendHistory, language};
  parameters::CompareWindow compareWindow{application, link, parameterPanel, language};
  parameters::ParameterBackup parameterBackup{application, link, parameterPanel, compareWindow,
                                              language};

  // The drive's event log, its window and what feeds it.
  diagnostics::EventLog eventLog{settings.EventFolder};
  diagnostics::EventWindow eventWindow{application, eventLog};
  ui::EventWatch eventWatch{*this};

  forms::ToolLoop loop;

  // The language selectors (the two flags).
  void Image22Click();
  void Image23Click();
  // The main window's close box (and the end of the program): nothing is left moving, PC control
  // is given back and the drive is not left in test mode; then the loop ends.
  void FormClose();

 private:
  void FormCreate();
  // Between ticks, with no user event waiting: one step of work for the idle line, when there is
  // any that ends before the tick due at `nextTick`. Returns when to be called again (see
  // forms::ToolLoop::IdleHandler).
  platform::Duration LineIdle(platform::Duration nextTick);
  // Bound to the link: the drive answers again after it was away.
  void DriveCameBack();
  void SetLanguage(int32_t value);
};

}  // namespace kv8::ui
