// The tool's own connect and poll cycle in real time against kv8-sim as a process on a
// pseudo-terminal: what the serial panel's status line says for each way a connect can go, and
// the tool coming back by itself after the simulated drive is killed and started again at the
// same link. Deadlines are generous counts of ticks; no duration is asserted.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialDevice.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Tool.h"

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;
using forms::UiEvent;

constexpr int kGenerousTicks = 100;

class ToolAgainstSimProcessTest : public ::testing::Test {
 protected:
  ToolAgainstSimProcessTest() {
    runtime_ =
        fs::temp_directory_path() / ("kv8-tool-sim-" + std::to_string(std::random_device{}()));
    fs::create_directories(runtime_);
    link_ = (runtime_ / "drive").string();
    tool_.Start();
  }
  ~ToolAgainstSimProcessTest() override {
    sim_.reset();
    fs::remove_all(runtime_);
  }

  void StartSim(std::vector<std::string> options = {}) {
    options.insert(options.begin(), {KV8_SIM_PATH, "--link", link_});
    sim_ = std::make_unique<testing::ChildProcess>(
        options, std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
    ASSERT_TRUE(sim_->ReadLine(10000)) << "kv8-sim printed no port";
  }

  void Do(const UiEvent& event) { ASSERT_TRUE(tool_.application.Dispatch(event)); }

  void Connect(const std::string& port) {
    Do(UiEvent::Type("ComboBox1", port));
    Do(UiEvent::Click("Button1"));
  }

  std::string Status() { return tool_.application.Get("Label260").Caption(); }
  int64_t State(std::string_view name) { return std::get<int64_t>(*tool_.State(name)); }

  // Ticks until `done` holds, at most kGenerousTicks.
  bool TickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kGenerousTicks && !done(); ++i)
      tool_.pollCycle.Timer_200msTimer();
    return done();
  }

  fs::path runtime_;
  std::string link_;
  std::unique_ptr<testing::ChildProcess> sim_;
  platform::RealClock clock_;
  platform::PosixSerialSystem serial_{
      platform::PosixPortRoots{.deviceFolder = runtime_.string(),
                               .ttyClassFolder = runtime_.string(),
                               .byIdFolder = runtime_.string(),
                               .simulatorLinkFolder = runtime_.string()}};
  platform::FixedHostInfo host_{std::string("WORKSHOP-PC")};
  ui::Tool tool_{{clock_, serial_, host_}};
};

TEST_F(ToolAgainstSimProcessTest, TheStatusLineSaysWhyAConnectFailed) {
  // No drive at that path.
  Connect(link_);
  EXPECT_EQ(Status(), "Porta inesistente");

  // The drive is there but another program holds its port.
  StartSim();
  auto holder = platform::PosixSerialDevice::Open(link_);
  ASSERT_NE(holder, nullptr);
  Connect(link_);
  EXPECT_EQ(Status(), "Porta occupata (in uso dal processo " + std::to_string(getpid()) + ")");
  holder.reset();

  // A silent drive.
  sim_.reset();
  StartSim({"--fault", "silent"});
  Connect(link_);
  EXPECT_EQ(Status(), "Il drive non risponde");
  Do(UiEvent::Click("Button3"));

  // A drive the tool does not know.
  sim_.reset();
  StartSim({"--model", "21"});
  Connect(link_);
  EXPECT_EQ(Status(), "Drive non riconosciuto (codice modello 21)");
  Do(UiEvent::Click("Button3"));

  sim_.reset();
  StartSim();
  Connect(link_);
  EXPECT_EQ(Status(), "Collegato");
}

TEST_F(ToolAgainstSimProcessTest, TheToolComesBackAfterTheDriveIsKilledAndRestarted) {
  StartSim();
  Connect(link_);
  ASSERT_EQ(State("NodePresent"), 1);
  Do(UiEvent::Expand("CategoryPanel2"));
  ASSERT_EQ(std::get<std::string>(*tool_.State("ActivePanel")), "ModalitaOperativa");
  const int64_t before = State("Received");
  ASSERT_TRUE(TickUntil([&] { return State("Received") > before; }));

  sim_->Signal(SIGKILL);
  sim_->Wait(10000);
  ASSERT_TRUE(TickUntil([&] { return State("LinkLost") == 1; }));
  EXPECT_TRUE(
      TickUntil([&] { return Status() == "Collegamento perso: nuovo tentativo a ogni ciclo"; }));
  EXPECT_TRUE(tool_.application.Get("Label261").Visible());
  EXPECT_EQ(State("Connected"), 1);

  StartSim();
  ASSERT_TRUE(TickUntil([&] { return State("LinkLost") == 0; }));
  const int64_t resumed = State("Received");
  EXPECT_TRUE(TickUntil([&] { return State("Received") > resumed; }));
  EXPECT_EQ(Status(), "Collegato");
  EXPECT_FALSE(tool_.application.Get("Label261").Visible());
}

}  // namespace
}  // namespace kv8::sim
