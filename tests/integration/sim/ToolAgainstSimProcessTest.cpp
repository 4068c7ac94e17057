// The tool's own connect and poll cycle in real time against kv8-sim as a process on a
// pseudo-terminal: what the serial panel's status line says for each way a connect can go, and
// the tool coming back by itself after the simulated drive is killed and started again at the
// same link, and a firmware upload in real time after which the drive answers with its new
// software version. Deadlines are generous counts of ticks; no duration is asserted.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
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

  // An image of `records` records of 64 bytes, the version record 3.7 and the last record,
  // chosen on the firmware panel of a tool connected to a fresh kv8-sim, and started.
  std::vector<uint8_t> StartUpload(int records) {
    std::vector<uint8_t> image;
    for (int record = 0; record < records; ++record) {
      image.insert(image.end(), {'S', '1', 64});
      for (int i = 0; i < 64; ++i)
        image.push_back(static_cast<uint8_t>(record + i));
    }
    image.insert(image.end(), {'K', 'V', 2, 3, 7, 'S', '7', 0});
    const std::string path = (runtime_ / "kv8-3.7.bin").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    StartSim();
    Connect(link_);
    EXPECT_EQ(State("NodePresent"), 1);
    EXPECT_EQ(tool_.link.transactions.SoftwareVersion(), 0x0105u);
    Do(UiEvent::Expand("CategoryPanel6"));
    Do(UiEvent::Click("Button4"));
    Do(UiEvent::DialogAccept("OpenDialog2", path));
    Do(UiEvent::Click("Button5"));
    return image;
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
  platform::PosixSerialSystem serial_{platform::PosixPortRoots::AllIn(runtime_.string())};
  platform::FixedHostInfo host_{std::string("WORKSHOP-PC")};
  // One of the maker's computers: the encoder test panel opens.
  platform::FixedHostInfo reservedHost_{std::string("KV8R-LAB01")};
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
  EXPECT_EQ(Status().rfind("Il drive non risponde.", 0), 0u) << Status();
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

// The encoder test panel open while the simulated drive is killed and started again at the same
// link: the new drive starts out of test mode and would answer the test-block read with its
// status block. The tool puts it back into test mode before it reads the block, so no block is
// ever shown failed and no problem sensor is named.
TEST_F(ToolAgainstSimProcessTest, TheTestPanelPutsARestartedDriveBackIntoTestMode) {
  ui::Tool tool{{clock_, serial_, reservedHost_}};
  tool.Start();
  const auto tick = [&] { tool.pollCycle.Timer_200msTimer(); };
  const auto blocksOk = [&] {
    return tool.application.Get("Label204").Caption() == "OK" &&
           tool.application.Get("Label214").Caption() == "OK" &&
           tool.application.Get("Label204").Enabled();
  };
  StartSim();
  ASSERT_TRUE(tool.application.Dispatch(UiEvent::Type("ComboBox1", link_)));
  ASSERT_TRUE(tool.application.Dispatch(UiEvent::Click("Button1")));
  ASSERT_TRUE(tool.application.Dispatch(UiEvent::Expand("CategoryPanel5")));
  for (int i = 0; i < kGenerousTicks && !blocksOk(); ++i)
    tick();
  ASSERT_TRUE(blocksOk());

  sim_->Signal(SIGKILL);
  sim_->Wait(10000);
  StartSim();
  bool lost = false;
  bool back = false;
  for (int i = 0; i < kGenerousTicks && !(lost && back); ++i) {
    tick();
    lost = lost || std::get<int64_t>(*tool.State("LinkLost")) == 1;
    back = lost && std::get<int64_t>(*tool.State("LinkLost")) == 0 && blocksOk();
    for (const char* block : {"Label204", "Label208", "Label209", "Label214"}) {
      EXPECT_NE(tool.application.Get(block).Caption(), "FAIL") << block << " on tick " << i;
    }
    EXPECT_FALSE(tool.application.Get("Label258").Visible()) << "a problem sensor on tick " << i;
  }
  EXPECT_TRUE(lost);
  EXPECT_TRUE(back);
  EXPECT_EQ(std::get<int64_t>(*tool.State("DriveTestMode")), 1);
}

TEST_F(ToolAgainstSimProcessTest, AnUploadedImageRestartsTheDriveOnItsNewVersion) {
  const std::vector<uint8_t> image = StartUpload(20);
  ASSERT_EQ(State("FirmwareTransferActive"), 1);

  ASSERT_TRUE(TickUntil([&] { return State("UpgradeCompleted") == 1; }));
  EXPECT_EQ(State("SentBytes"), static_cast<int64_t>(image.size()));
  EXPECT_EQ(tool_.application.Get("Label270").Caption(), "Record inviati: 22 di 22");
  EXPECT_TRUE(tool_.application.Get("Label175").Visible());
  // No communication error was hidden with the memo.
  EXPECT_TRUE(tool_.application.Get("Memo1").Lines().empty());

  // "ok", and the program ends, giving its port back; started again, it reads the new version.
  Do(UiEvent::Click("Button6"));
  EXPECT_FALSE(tool_.application.MainForm().Self().Visible());
  tool_.link.driver.ClosePort(tool_.link.driver.CurrentPort());
  ui::Tool restarted{{clock_, serial_, host_}};
  restarted.Start();
  ASSERT_TRUE(restarted.application.Dispatch(UiEvent::Type("ComboBox1", link_)));
  ASSERT_TRUE(restarted.application.Dispatch(UiEvent::Click("Button1")));
  EXPECT_EQ(std::get<int64_t>(*restarted.State("NodePresent")), 1);
  EXPECT_EQ(restarted.link.transactions.SoftwareVersion(), 0x0307u);
  EXPECT_EQ(restarted.application.Get("Label75").Caption(), "3");
  EXPECT_EQ(restarted.application.Get("Label162").Caption(), "7");
}

TEST_F(ToolAgainstSimProcessTest, ClosingTheToolDuringAnUploadEndsWithTheTickInProgress) {
  StartUpload(200);
  tool_.loop.RunOnThread();
  // The tool's state is read on its own thread.
  const auto sentBytes = [this] {
    auto read = std::make_shared<std::promise<int64_t>>();
    std::future<int64_t> value = read->get_future();
    tool_.loop.Post([this, read] { read->set_value(State("SentBytes")); });
    return value.get();
  };
  for (int i = 0; i < kGenerousTicks && sentBytes() == 0; ++i)
    clock_.Sleep(platform::Milliseconds(200));
  ASSERT_GT(sentBytes(), 0);
  // As the window's close does: the loop stops after the tick in progress, and nothing hangs.
  tool_.loop.Stop();
  EXPECT_FALSE(tool_.loop.RunningOnThread());
  EXPECT_EQ(State("UpgradeCompleted"), 0);
}

}  // namespace
}  // namespace kv8::sim
