// kv8-tool: the KV8 service tool. It answers --help and --version before it needs a display,
// and starts with the settings the user left at the end of the last run.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gui/ToolArguments.h"
#include "gui/ToolSession.h"
#include "gui/look/Look.h"
#include "platform/NativeSystem.h"
#include "platform/TerminationSignals.h"
#include "version/ProgramVersion.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 1;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const kv8::gui::ToolArguments parsed = kv8::gui::ParseToolArguments(arguments);
  if (parsed.version) {
    kv8::version::PrintVersion(std::cout, "kv8-tool");
    return 0;
  }
  if (parsed.help) {
    std::cout << kv8::gui::ToolUsage();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "kv8-tool: " << parsed.error << '\n' << kv8::gui::ToolUsage();
    return kExitUsage;
  }

  const auto environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  if (kv8::gui::DisplayMissing(arguments, environment)) {
    std::cerr << "kv8-tool: " << kv8::gui::kNoDisplayText << '\n';
    return kExitNoDisplay;
  }

  // SIGTERM and SIGINT end the tool as closing its window does, so that a held jog is released
  // first. Held back from every thread (made before any starts) and collected by the GUI thread.
  kv8::platform::TerminationSignals termination;
  kv8::platform::IgnoreBrokenPipe();
  QApplication application(argc, argv);
  kv8::gui::ApplyLook(application);

  const std::unique_ptr<kv8::platform::SerialSystem> serial =
      kv8::platform::MakeNativeSerialSystem();
  const std::unique_ptr<kv8::platform::HostInfo> host = kv8::platform::MakeNativeHostInfo();
  return kv8::gui::RunToolSession({
      .serial = *serial,
      .host = *host,
      .port = parsed.port,
      .endRequested = [&termination] { return termination.Received(); },
      .started = nullptr,
      .notes = std::cerr,
  });
}
