/*
 * Checks DisplayMissing against a table of environments and command lines: it is expected true
 * only when no display variable has a value and no platform is named, either by QT_QPA_PLATFORM or
 * by "-platform".
 */
#include "gui/ToolArguments.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kv8::gui {
namespace {

// Without a screen Qt aborts the program; the tool says why in one line instead, and only then.
TEST(ToolArgumentsTest, DisplayMissingOnlyWithoutAnyPlatformOrScreen) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool missing;
  };
  const Case cases[] = {
      {{}, {}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"--port", "/dev/ttyUSB0"}, true},
      {{{"DISPLAY", ":0"}}, {}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {{}, {"-platform", "offscreen"}, false},
  };
  for (const Case& c : cases) {
    // Stands in for the process environment: an unset name reads as an empty string, so an empty
    // DISPLAY counts as an absent one, as in the second case.
    const auto environment = [&c](const char* name) {
      const auto found = c.environment.find(name);
      return found != c.environment.end() ? found->second : std::string();
    };
    // The failure message names the case by its first argument, or by "no arguments".
    EXPECT_EQ(DisplayMissing(c.arguments, environment), c.missing)
        << (c.arguments.empty() ? std::string("no arguments") : c.arguments.front());
  }
}

}  // namespace
}  // namespace kv8::gui
