#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Kv8InstallSettings.h"
#include "connection/Connection.h"
#include "connection/ConnectionState.h"
#include "connection/Language.h"
#include "connection/PollCycle.h"
#include "drive/ParameterSet.h"
#include "drive/ParameterState.h"
#include "forms/Application.h"
#include "forms/ToolLoop.h"
#include "link/Link.h"
#include "operation/MotionCommands.h"
#include "operation/MotionState.h"
#include "operation/OperatingMode.h"
#include "operation/OperatingState.h"
#include "operation/PositionProgram.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/SerialDevice.h"
#include "ui/Navigation.h"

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

  forms::Application application;
  link::Link link;
  connection::ConnectionState connectionState;
  connection::PollState pollState;
  connection::Language language;
  drive::ParameterState parameterState;
  operation::MotionState motionState;
  operation::OperatingState operatingState;

  connection::Connection connection;
  connection::PollCycle pollCycle;
  ui::Navigation navigation;
  drive::ParameterSet parameterSet;
  operation::PositionProgram program;
  operation::MotionCommands motionCommands;
  operation::OperatingMode operatingMode;

  forms::ToolLoop loop;

 private:
  void FormCreate();
  void BindHandlers();
  void SetLanguage(int32_t value);
};

}  // namespace kv8::ui
