#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "gui/Frontend.h"
#include "platform/HostInfo.h"
#include "platform/SerialDevice.h"
#include "ui/Tool.h"

namespace kv8::gui {

// What one run of the tool in its windows needs from the program around it.
struct ToolSessionSetup {
  platform::SerialSystem& serial;
  const platform::HostInfo& host;
  // The port given on the command line; it wins over the one remembered.
  std::optional<std::string> port;
  // True once the program is asked to end (SIGTERM, SIGINT); polled.
  std::function<bool()> endRequested;
  // Runs once the windows are up and the tool thread runs; for tests that drive the windows.
  std::function<void(ui::Tool&, Frontend&)> started;
  std::ostream& notes;
};

// One run of the tool in its windows, from the settings the user left to the settings saved.
// Closing the main window ends it whatever other window is open (its close box, Alt+F4 or the
// end request alike): the drive is released by the tool's close handler, every other window goes,
// the port is given back and the settings are saved. Needs the Qt application object; returns the
// program's exit status.
int RunToolSession(const ToolSessionSetup& setup);

}  // namespace kv8::gui
