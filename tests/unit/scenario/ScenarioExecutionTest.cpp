#include "scenario/ScenarioExecution.h"

#include <gtest/gtest.h>

#include <string>

namespace kv8::scenario {
namespace {

ScenarioLine Line(const std::string& text) {
  return LexScenario(text).lines.at(0);
}

// The message of the failure the line ends with; empty when it holds.
std::string FailureOf(ScenarioExecution& execution, const std::string& text) {
  try {
    execution.Run(Line(text));
  } catch (const ScenarioFailure& failure) {
    return failure.what();
  }
  return {};
}

// A handler that throws (here: a control name no window declares) is a fault of the logic. The
// line that ran it fails, even though the form library only shows its message in the error box
// and a later check might never look there.
class HandlerFault : public ::testing::Test {
 protected:
  void SetUp() override { execution_.Run(Line("start")); }
  forms::Application& Application() { return execution_.World().Tool().application; }

  ScenarioExecution execution_{nullptr};
};

TEST_F(HandlerFault, FailsTheUserEventThatRanTheHandler) {
  Application().Get("Button1").handlers.onClick = [this] { Application().Get("Label999"); };
  EXPECT_EQ(FailureOf(execution_, "click Button1"),
            "handler Button1Click failed: unknown control \"Label999\"");
  // The form library showed it as it always does.
  EXPECT_TRUE(Application().ErrorBoxShown());
  // The next line starts clean.
  EXPECT_EQ(FailureOf(execution_, "errorbox close"), "");
}

TEST_F(HandlerFault, NamesTheInnermostHandlerOfANestedRun) {
  Application().Get("Button3").handlers.onClick = [this] { Application().Get("Shape999"); };
  Application().Get("Button1").handlers.onClick = [this] {
    Application().Dispatch(forms::UiEvent::Click("Button3"));
  };
  EXPECT_EQ(FailureOf(execution_, "click Button1"),
            "handler Button3Click failed: unknown control \"Shape999\"");
}

TEST_F(HandlerFault, FailsTheTimeCommandWhoseTickRanIt) {
  execution_.World().Tool().loop.SetTickHandler([this] { Application().Get("Shape999"); });
  EXPECT_EQ(FailureOf(execution_, "wait 200"),
            "handler Timer_200msTimer failed: unknown control \"Shape999\"");
}

TEST_F(HandlerFault, TheConversionErrorIsNoFault) {
  // Typed text that is no number: the error box is the designed answer, and the line holds.
  EXPECT_EQ(FailureOf(execution_, "type Edit1 \"x\""), "");
  EXPECT_EQ(FailureOf(execution_, "click Button1"), "");
  EXPECT_EQ(Application().ErrorBoxText(), "'x' is not a valid integer value");
}

}  // namespace
}  // namespace kv8::scenario
