#pragma once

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

}  // namespace kv8::gui
