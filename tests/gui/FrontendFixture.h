#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "forms/Application.h"
#include "forms/ToolLoop.h"
#include "gui/Frontend.h"
#include "gui/GuiTestSupport.h"
#include "platform/Clock.h"
#include "ui/Windows.h"

namespace kv8::gui::testing {

// Both windows of the tool as declared, without the tool's logic: a test binds the handlers it
// watches, then builds the front end and runs the tool thread in real time.
class FrontendFixture : public ::testing::Test {
 protected:
  FrontendFixture() {
    TheApplication();
    ui::DeclareWindows(model);
  }

  void BuildAndRun() {
    frontend = std::make_unique<Frontend>(model, loop);
    frontend->Start();
    loop.RunOnThread();
  }

  template <typename W = QObject>
  W* Find(std::string_view name, std::string_view form = "Form1") const {
    return qobject_cast<W*>(frontend->Find(form, name));
  }

  forms::Application model;
  platform::RealClock clock;
  forms::ToolLoop loop{model, clock};
  // Last: it goes first, ending the tool thread before the model goes.
  std::unique_ptr<Frontend> frontend;
};

}  // namespace kv8::gui::testing
