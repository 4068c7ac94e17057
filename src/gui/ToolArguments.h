#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kv8::gui {

// kv8-tool's own command line. Arguments that are not its own (Qt's "-platform offscreen", say)
// are left for Qt.
struct ToolArguments {
  bool help = false;
  bool version = false;
  std::optional<std::string> port;  // chosen at start instead of the remembered one
  std::string error;                // bad usage, said in one line
};

ToolArguments ParseToolArguments(std::span<const std::string> arguments);

std::string ToolUsage();

// Said instead of Qt's abort when there is no screen to open the window on.
inline constexpr const char* kNoDisplayText =
    "needs a display: set DISPLAY or WAYLAND_DISPLAY, or run it with QT_QPA_PLATFORM=offscreen";

// True when Qt would find no screen: no platform chosen (QT_QPA_PLATFORM or Qt's -platform
// argument) and neither DISPLAY nor WAYLAND_DISPLAY set. `environment` gives a variable's value,
// empty when it is unset.
bool DisplayMissing(std::span<const std::string> arguments,
                    const std::function<std::string(const char*)>& environment);

}  // namespace kv8::gui
