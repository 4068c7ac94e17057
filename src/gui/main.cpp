// kv8-tool: the KV8 service tool. It answers --help and --version before it needs a display,
// and starts with the settings the user left at the end of the last run.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "gui/Frontend.h"
#include "gui/ToolArguments.h"
#include "gui/look/Look.h"
#include "gui/settings/EventFolder.h"
#include "gui/settings/RememberedSettings.h"
#include "platform/Clock.h"
#include "platform/NativeSystem.h"
#include "platform/TerminationSignals.h"
#include "ui/Tool.h"
#include "ui/UserChoices.h"
#include "version/ProgramVersion.h"

namespace {

// How often the window looks for SIGTERM or SIGINT: well within one tick of the tool.
constexpr int kSignalPollMs = 50;
constexpr int kExitUsage = 2;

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

  // SIGTERM and SIGINT end the tool as closing its window does, so that a held jog is released
  // first. Held back from every thread (made before any starts) and collected by the GUI thread.
  kv8::platform::TerminationSignals termination;
  kv8::platform::IgnoreBrokenPipe();
  QApplication application(argc, argv);
  kv8::gui::ApplyLook(application);

  kv8::gui::RememberedSettings remembered = kv8::gui::ReadRememberedSettings(std::cerr);
  if (parsed.port) remembered.choices.port = parsed.port;

  kv8::platform::RealClock clock;
  const std::unique_ptr<kv8::platform::SerialSystem> serial =
      kv8::platform::MakeNativeSerialSystem();
  const std::unique_ptr<kv8::platform::HostInfo> host = kv8::platform::MakeNativeHostInfo();
  kv8::ui::ToolSettings toolSettings;
  toolSettings.EventFolder = kv8::gui::EventFolder();
  kv8::ui::Tool tool({clock, *serial, *host}, toolSettings);
  tool.Start();
  kv8::ui::ApplyUserChoices(tool, remembered.choices);

  kv8::gui::Frontend frontend(tool.application, tool.loop);
  if (!remembered.mainWindowGeometry.isEmpty())
    frontend.MainWindow().restoreGeometry(remembered.mainWindowGeometry);
  if (remembered.logWindowPlace) frontend.RememberWindowPlace("Form2", *remembered.logWindowPlace);
  frontend.Start();
  tool.loop.RunOnThread();
  QTimer signalWatch;
  QObject::connect(&signalWatch, &QTimer::timeout, [&] {
    if (!termination.Received()) return;
    frontend.MainWindow().close();
    QApplication::quit();
  });
  signalWatch.start(kSignalPollMs);
  const int status = QApplication::exec();
  if (!frontend.Finish()) {
    // The tool thread is stuck in a call that did not return in time; waiting for it would
    // freeze the program, and destroying the tool under it would crash it. The system closes
    // the port.
    std::cerr << "kv8-tool: the drive did not answer the closing commands in time\n";
    std::_Exit(status);
  }

  // The tool thread has stopped: the model is the GUI thread's to read.
  remembered.choices = kv8::ui::CurrentUserChoices(tool);
  remembered.mainWindowGeometry = frontend.MainWindow().saveGeometry();
  if (const std::optional<QRect> logPlace = frontend.WindowPlace("Form2"))
    remembered.logWindowPlace = logPlace;
  kv8::gui::WriteRememberedSettings(remembered, std::cerr);
  return status;
}
