// The whole tool in its window against kv8-sim as a process: the technician holds "jog +" and
// closes the window. The window releases the button, but only the operating tick writes the
// control word and no tick runs after the close; the close itself must tell the drive.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "drive/RegisterMap.h"
#include "gui/Frontend.h"
#include "gui/GuiTestSupport.h"
#include "gui/widgets/HoldButton.h"
#include "integration/sim/ExternalTools.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Tool.h"

namespace kv8::gui::testing {
namespace {

namespace fs = std::filesystem;
using forms::UiEvent;

class ClosingWhileJoggingTest : public ::testing::Test {
 protected:
  ClosingWhileJoggingTest() {
    TheApplication();
    fs::create_directories(runtime_);
    sim_ = std::make_unique<kv8::sim::testing::ChildProcess>(
        std::vector<std::string>{KV8_SIM_PATH, "--link", link_},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
  }
  ~ClosingWhileJoggingTest() override {
    frontend_.reset();
    tool_.reset();
    sim_.reset();
    fs::remove_all(runtime_);
  }

  // What the drive holds in a holding register, read by kv8ctl once the tool is gone.
  std::string DriveHolding(int reg) {
    const kv8::sim::testing::CommandResult read =
        kv8::sim::testing::RunCommand(std::string(KV8CTL_PATH) + " --port " + link_ +
                                      " read-holding " + std::to_string(reg) + " 1");
    return read.output;
  }

  const fs::path runtime_ =
      fs::temp_directory_path() / ("kv8-close-" + std::to_string(std::random_device{}()));
  const std::string link_ = (runtime_ / "drive").string();
  std::unique_ptr<kv8::sim::testing::ChildProcess> sim_;
  platform::RealClock clock_;
  platform::PosixSerialSystem serial_{platform::PosixPortRoots::AllIn(runtime_.string())};
  platform::FixedHostInfo host_{std::string("WORKSHOP-PC")};
  std::unique_ptr<ui::Tool> tool_ =
      std::make_unique<ui::Tool>(ui::ToolPlatform{clock_, serial_, host_});
  std::unique_ptr<Frontend> frontend_;
};

TEST_F(ClosingWhileJoggingTest, TheDriveEndsWithTheJogReleased) {
  ASSERT_TRUE(sim_->ReadLine(10000)) << "kv8-sim printed no port";
  tool_->Start();
  frontend_ = std::make_unique<Frontend>(tool_->application, tool_->loop);
  frontend_->Start();
  tool_->loop.RunOnThread();
  tool_->loop.Post(UiEvent::Type("ComboBox1", link_));
  tool_->loop.Post(UiEvent::Click("Button1"));
  tool_->loop.Post(UiEvent::Expand("CategoryPanel2"));
  ASSERT_TRUE(WaitFor([&] {
    return OnToolThread(tool_->loop, [&] { return tool_->navigation.ActivePanel(); }) ==
           "ModalitaOperativa";
  }));

  auto* jog = qobject_cast<HoldButton*>(frontend_->Find("Form1", "SpeedButton1"));
  ASSERT_NE(jog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return jog->isVisible() && jog->isEnabled(); }));
  ASSERT_TRUE(Activate(frontend_->MainWindow()));
  QTest::mousePress(jog, Qt::LeftButton);
  // A tick has carried the jog to the drive, and the axis runs.
  ASSERT_TRUE(WaitFor([&] {
    return OnToolThread(tool_->loop, [&] {
      return tool_->link.framing.Counters().received > 0 &&
             (tool_->link.transactions.StatusWord() & drive::status::kRunning) != 0;
    });
  }));

  frontend_->MainWindow().close();
  EXPECT_TRUE(frontend_->Finish());
  frontend_.reset();
  tool_.reset();  // gives the port back

  // Stop released, no jog.
  const std::string controlWord = DriveHolding(42);
  EXPECT_NE(controlWord.find("holding 42 = 4 (0x0004)"), std::string::npos) << controlWord;
}

}  // namespace
}  // namespace kv8::gui::testing
