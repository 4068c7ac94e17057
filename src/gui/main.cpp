// kv8-tool: the KV8 service tool. It reads no command line, environment or configuration file.
#include <QApplication>

#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "platform/Clock.h"
#include "platform/PosixHostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Tool.h"

int main(int argc, char** argv) {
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
  const int status = QApplication::exec();
  tool.loop.Stop();
  return status;
}
