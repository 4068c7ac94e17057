#include <gtest/gtest.h>

#include "forms/UiEvent.h"
#include "scenario/ScenarioWorld.h"

namespace kv8::operation {
namespace {

// The operating panel cannot be opened before a drive has answered, so no scenario can reach
// "Controllo da PC" then; the handler must still do its part without a link.
class PcControlBeforeConnectTest : public ::testing::Test {
 protected:
  PcControlBeforeConnectTest() { world.Start(); }

  forms::Control& Get(std::string_view name) { return world.Tool().application.Get(name); }

  scenario::ScenarioWorld world;
};

TEST_F(PcControlBeforeConnectTest, TickingEnablesTheManualControlsAndSendsNothing) {
  ui::Tool& tool = world.Tool();
  ASSERT_TRUE(tool.application.Dispatch(forms::UiEvent::Check("CheckBox14", true)));
  EXPECT_EQ(tool.link.transactions.ModeWord(), 2U);
  EXPECT_TRUE(Get("SpeedButton1").Enabled());
  EXPECT_TRUE(Get("SpeedButton6").Enabled());
  EXPECT_TRUE(Get("Edit4").Visible());
  EXPECT_TRUE(Get("CheckBox16").Visible());

  // Cleared from code, as connect and disconnect clear it: the same steps as a click.
  Get("CheckBox14").SetChecked(false);
  EXPECT_EQ(tool.link.transactions.ModeWord(), 0U);
  EXPECT_FALSE(Get("SpeedButton1").Enabled());
  EXPECT_FALSE(Get("SpeedButton3").Enabled());
  EXPECT_FALSE(Get("Edit4").Visible());
  EXPECT_FALSE(Get("Label18").Visible());

  EXPECT_TRUE(world.PendingFrames().empty());
  EXPECT_EQ(tool.link.framing.Counters().transmitted, 0);
  EXPECT_FALSE(tool.application.ErrorBoxShown());
}

}  // namespace
}  // namespace kv8::operation
