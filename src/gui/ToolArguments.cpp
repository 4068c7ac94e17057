/*
 * Parses kv8-tool's command line into help and version flags, an optional port, and a one-line
 * error; decides whether Qt would find a display; and gives the usage text. Parsing stops at the
 * first error. An argument that does not start with "--" (apart from "-h") is passed over and left
 * for Qt.
 */
#include "gui/ToolArguments.h"

#include <string_view>

#include "version/ProgramVersion.h"

namespace kv8::gui {

ToolArguments ParseToolArguments(std::span<const std::string> arguments) {
  ToolArguments parsed;
  parsed.version = version::AsksForVersion(arguments);
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
    } else if (argument == "--port" || argument.starts_with("--port=")) {
      std::optional<std::string> port;
      if (argument != "--port") {
        port = std::string(argument.substr(std::string_view("--port=").size()));
      } else if (i + 1 < arguments.size()) {
        // Consumes the value as well, so {"--port", "/dev/ttyUSB0"} takes two arguments.
        port = arguments[++i];
      }
      if (!port || port->empty()) {
        parsed.error = "--port needs a port name, such as /dev/ttyUSB0";
        return parsed;
      }
      parsed.port = std::move(port);
    } else if (argument.starts_with("--") && argument != "--version") {
      parsed.error = "unknown option '" + std::string(argument) + "'";
      return parsed;
    }
  }
  return parsed;
}

bool DisplayMissing(std::span<const std::string> arguments,
                    const std::function<std::string(const char*)>& environment) {
  for (const std::string& argument : arguments) {
    // Only the exact word "-platform" counts as choosing a platform.
    if (argument == "-platform") return false;
  }
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!environment(variable).empty()) return false;
  }
  return true;
}

std::string ToolUsage() {
  return "usage: kv8-tool [--port PATH]\n"
         "       kv8-tool --help | --version\n"
         "The KV8 service tool's window.\n"
         "  --port PATH   start with this serial port chosen (a full path, such as\n"
         "                /dev/ttyUSB0); it is remembered like a port chosen in the window\n"
         "  --help        this text\n"
         "  --version     the version and the git revision it was built from\n"
         "The tool remembers the last port, line settings, node, language and window places\n"
         "in $XDG_CONFIG_HOME/kv8/kv8-tool.ini (default ~/.config/kv8/kv8-tool.ini).\n";
}

}  // namespace kv8::gui
