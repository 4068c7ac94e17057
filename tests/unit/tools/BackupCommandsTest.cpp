#include "tools/BackupCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include "platform/FakeSerial.h"
#include "sim/SimulatedDrive.h"
#include "tools/CommandRunner.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

namespace fs = std::filesystem;
using Direction = sim::SimulatedDrive::Direction;

// kv8ctl's file commands in virtual time against the in-process simulated drive, for what a
// drive process cannot easily be made to do: fail one exchange in the middle of a command.
class BackupCommandsTest : public ::testing::Test {
 protected:
  BackupCommandsTest() {
    folder = fs::temp_directory_path() / ("kv8ctl-files-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
  }
  ~BackupCommandsTest() override { fs::remove_all(folder); }

  int Run(const std::string& commandLine) {
    out.str("");
    err.str("");
    std::istringstream in("--port /dev/ttyKV8 " + commandLine);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
      words.push_back(word);
    const ParsedCommandLine parsed = ParseCommandLine(words);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    if (!parsed.options) return -1;
    StopNoticingClock stopClock(clock, stopRequested);
    link::Link link(system, stopClock);
    const int status = RunParameterFileCommand(*parsed.options, link, stopClock, out, err);
    // As the process's end would: the next run opens the port again.
    link.driver.ClosePort(kToolPort);
    return status;
  }

  // The drive goes silent for the `nth` request (1 the first) of this function code to this
  // register from now on.
  void SilenceOnce(uint8_t function, uint16_t reg, int nth = 1) {
    auto seen = std::make_shared<int>(0);
    drive.SetMonitor([this, function, reg, nth, seen](
                         Direction direction, std::span<const uint8_t> bytes, platform::Duration) {
      if (direction != Direction::ToDrive || bytes[1] != function ||
          (bytes[2] << 8 | bytes[3]) != reg || ++*seen != nth) {
        return;
      }
      drive.SetFault({sim::FaultKind::Silent}, 1);
    });
  }

  std::string File(const std::string& name) const { return (folder / name).string(); }

  fs::path folder;
  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  platform::FakeLine& line = system.AddLine("/dev/ttyKV8");
  sim::SimulatedDrive drive{clock, line};
  std::ostringstream out;
  std::ostringstream err;
  std::function<bool()> stopRequested;  // none: nobody asks the command to stop
  bool writeSeen = false;
};

TEST_F(BackupCommandsTest, ADriveThatDoesNotAnswerExitsOneAndSavesNothing) {
  drive.SetFault({sim::FaultKind::Silent});
  EXPECT_EQ(Run("backup " + File("a.toml")), kExitFailed);
  EXPECT_NE(err.str().find("the identity read failed: no reply"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(File("a.toml")));

  drive.ClearFaults();
  drive.SetModelCode(99);
  EXPECT_EQ(Run("backup " + File("a.toml")), kExitFailed);
  EXPECT_NE(err.str().find("model code 99"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(File("a.toml")));
}

// A file that cannot be saved says the system's reason, so that the person can fix it.
TEST_F(BackupCommandsTest, AFileThatCannotBeSavedSaysWhy) {
  EXPECT_EQ(Run("backup " + File("no-such-folder/a.toml")), kExitUsage);
  EXPECT_NE(err.str().find("a.toml: cannot be saved: No such file or directory\n"),
            std::string::npos)
      << err.str();
}

// Line failures are the drive's or the port's (exit 1), not differences the drive refused
// (exit 3); a failed read-back never reports a write as done.
TEST_F(BackupCommandsTest, AFailureOnTheLineDuringARestoreExitsOne) {
  ASSERT_EQ(Run("backup " + File("a.toml")), kExitSuccess) << err.str();
  drive.SetHolding(13, 700);
  drive.SetHolding(14, 1700);

  SilenceOnce(0x03, 0, 2);  // the read-back's block, after the compare's
  EXPECT_EQ(Run("restore " + File("a.toml") + " --store"), kExitFailed);
  EXPECT_EQ(out.str(),
            "JogSpeed = 300: not known: the read-back failed\n"
            "WorkSpeed = 1000: not known: the read-back failed\n");
  EXPECT_NE(err.str().find("the read-back failed: the parameter block read failed (result 0x"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("; what the drive kept is not known"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("not stored to flash"), std::string::npos) << err.str();

  // The drive took the value whose echo was lost: the read-back shows it kept.
  drive.SetHolding(13, 700);
  drive.SetHolding(14, 1700);
  SilenceOnce(0x06, 13);
  EXPECT_EQ(Run("restore " + File("a.toml")), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(),
            "JogSpeed = 300: written (echo lost; the read-back shows the value)\n"
            "WorkSpeed = 1000: written\n");

  // It did not: failed on the line.
  drive.PinHolding(13, 700);
  drive.SetHolding(14, 1700);
  SilenceOnce(0x06, 13);
  EXPECT_EQ(Run("restore " + File("a.toml")), kExitFailed);
  drive.UnpinHolding(13);
  EXPECT_TRUE(out.str().starts_with("JogSpeed = 300: failed on the line (result 0x")) << out.str();
  EXPECT_TRUE(out.str().ends_with("\nWorkSpeed = 1000: written\n")) << out.str();
}

// A stop asked for while the first parameter is being written: that write is finished and judged
// by the read-back, the second never goes out, nothing is stored, and the person learns how to
// go on.
TEST_F(BackupCommandsTest, AStopDuringARestoreFinishesTheParameterInProgress) {
  ASSERT_EQ(Run("backup " + File("a.toml")), kExitSuccess) << err.str();
  drive.SetHolding(13, 700);
  drive.SetHolding(14, 1700);
  (void)drive.TakeReceivedFrames();
  stopRequested = [this] {
    for (const std::vector<uint8_t>& frame : drive.TakeReceivedFrames())
      writeSeen = writeSeen || frame[1] == 0x06;
    return writeSeen;
  };
  EXPECT_EQ(Run("restore " + File("a.toml") + " --store"), kExitStopped);
  EXPECT_EQ(out.str(), "JogSpeed = 300: written\n");
  EXPECT_EQ(drive.Holding(14), 1700);
  const std::string text = err.str();
  const size_t finishing =
      text.find("kv8ctl: finishing the parameter in progress, then stopping\n");
  const size_t stopped = text.find(
      "kv8ctl: stopped after 1 of 2 difference(s), not stored to "
      "flash; restore " +
      File("a.toml") + " again to write the rest\n");
  ASSERT_NE(finishing, std::string::npos) << text;
  ASSERT_NE(stopped, std::string::npos) << text;
  EXPECT_LT(finishing, stopped);

  stopRequested = nullptr;
  EXPECT_EQ(Run("restore " + File("a.toml")), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(), "WorkSpeed = 1000: written\n");
}

// For scripts: one object a difference, the drive's first, then the count; exit 3 as without.
TEST_F(BackupCommandsTest, DiffInJsonIsOneObjectADifference) {
  ASSERT_EQ(Run("backup " + File("a.toml")), kExitSuccess) << err.str();
  drive.SetHolding(13, 5000);  // JogSpeed; the file holds 300
  drive.SetModelCode(32);
  EXPECT_EQ(Run("diff " + File("a.toml") + " --json"), kExitDifferences) << err.str();
  EXPECT_EQ(out.str(),
            "{\"event\":\"drive\",\"field\":\"model\",\"drive\":\"32\",\"file\":\"16\"}\n"
            "{\"event\":\"parameter\",\"name\":\"JogSpeed\",\"drive\":5000,\"file\":300,"
            "\"minimum\":1,\"maximum\":3000,\"outsideLimits\":false}\n"
            "{\"event\":\"end\",\"differences\":2}\n");

  drive.SetHolding(13, 300);
  drive.SetModelCode(16);
  EXPECT_EQ(Run("diff " + File("a.toml") + " --json"), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(), "{\"event\":\"end\",\"differences\":0}\n");
}

// The pulse failed: the mode word still goes back as it was before the store.
TEST_F(BackupCommandsTest, AFailedStoreGivesPcControlBack) {
  drive.SetModelCode(17);
  ASSERT_EQ(Run("backup " + File("a.toml")), kExitSuccess) << err.str();
  SilenceOnce(0x06, 42);
  EXPECT_EQ(Run("restore " + File("a.toml") + " --store"), kExitFailed);
  EXPECT_NE(err.str().find("store to flash failed at the store pulse"), std::string::npos)
      << err.str();
  const std::vector<std::vector<uint8_t>> frames = drive.TakeReceivedFrames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(std::vector<uint8_t>(frames.back().begin(), frames.back().begin() + 6),
            (std::vector<uint8_t>{0x01, 0x06, 0x00, 0x29, 0x00, 0x00}));
  EXPECT_EQ(drive.Holding(41), 0);
}

}  // namespace
}  // namespace kv8::tools
