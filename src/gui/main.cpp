// kv8-tool: the KV8 service tool. It reads no command line, environment or configuration file.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "platform/Clock.h"
#include "platform/PosixHostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "platform/TerminationSignals.h"
#include "ui/Tool.h"

namespace {

// How often the window looks for SIGTERM or SIGINT: well within one tick of the tool.
constexpr int kSignalPollMs = 50;

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM and SIGINT end the tool as closing its window does, so that a held jog is released
  // first. Held back from every thread (made before any starts) and collected by the GUI thread.
  kv8::platform::TerminationSignals termination;
  kv8::platform::IgnoreBrokenPipe();
  QApplication application(argc, argv);
  kv8::gui::ApplyLook(application);

  kv8::platform::RealClock clock;
  kv8::platform::PosixSerialSystem serial;
  kv8::platform::PosixHostInfo host;
  kv8::ui::Tool tool({clock, serial, host});
  tool.Start();

  kv8::gui::Frontend frontend(tool.application, tool.loop);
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
  return status;
}
