#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>

#include "gui/Frontend.h"
#include "gui/GuiTestSupport.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Tool.h"

namespace kv8::gui::testing {

// The tool itself behind its windows, in real time, on a machine without serial ports and
// without a drive: a test acts through the widgets, or on the tool thread as the logic would.
class ToolFixture : public ::testing::Test {
 protected:
  ToolFixture() {
    TheApplication();
    tool.Start();
    frontend = std::make_unique<Frontend>(tool.application, tool.loop);
    frontend->Start();
    tool.loop.RunOnThread();
  }

  template <typename W = QWidget>
  W* Find(std::string_view name, std::string_view form = "Form1") const {
    return qobject_cast<W*>(frontend->Find(form, name));
  }

  QTemporaryDir empty;
  platform::RealClock clock;
  platform::PosixSerialSystem serial{platform::PosixPortRoots::AllIn(empty.path().toStdString())};
  platform::FixedHostInfo host{std::string("WORKSHOP-PC")};
  ui::Tool tool{{clock, serial, host}};
  // Last: it goes first, ending the tool thread before the tool goes.
  std::unique_ptr<Frontend> frontend;
};

}  // namespace kv8::gui::testing
