// kv8ctl flash over a fake line in virtual time, against the in-process simulated drive: every
// frame the drive receives, in order.

#include "tools/FlashCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "link/Crc16.h"
#include "platform/FakeSerial.h"
#include "sim/SimulatedDrive.h"
#include "tools/CommandRunner.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes WithCrc(Bytes frame) {
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

const Bytes kIdentityRead = WithCrc({0x01, 0x04, 0x00, 0x10, 0x00, 0x02});
const Bytes kBootEntry = WithCrc({0x01, 0x10, 0x01, 0x00, 0x00, 0x02, 0x04, 'B', 'O', 'O', 'T'});
const Bytes kVersionRecord = {'K', 'V', 2, 2, 0};  // installs 2.0
const Bytes kDataRecord = {'S', '1', 3, 0xAA, 0xBB, 0xCC};
const Bytes kLastRecord = {'S', '7', 0};

class FlashCommandTest : public ::testing::Test {
 protected:
  FlashCommandTest()
      : system(clock), line(system.AddLine("/dev/ttyKV8")), drive(clock, line, sim::DriveSetup{}) {
    file = fs::temp_directory_path() / ("kv8-flash-" + std::to_string(std::random_device{}()));
    Bytes image = kVersionRecord;
    image.insert(image.end(), kDataRecord.begin(), kDataRecord.end());
    image.insert(image.end(), kLastRecord.begin(), kLastRecord.end());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
  }
  ~FlashCommandTest() override { fs::remove(file); }

  int Flash(std::vector<std::string> words) {
    words.insert(words.begin(), {"--port", "/dev/ttyKV8", "flash", file.string()});
    if (fast) words.insert(words.begin(), "--fast");
    const ParsedCommandLine parsed = ParseCommandLine(words);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    if (!parsed.options) return -1;
    StopNoticingClock stopClock(clock, stopRequested);
    link::Link link(system, stopClock);
    std::istringstream in(answer);
    const int status = RunFlash(*parsed.options, link, stopClock, audience, in, out, err);
    link.driver.ClosePort(kToolPort);  // as the process's end would
    return status;
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system;
  platform::FakeLine& line;
  sim::SimulatedDrive drive;
  fs::path file;
  Audience audience;
  std::string answer;
  bool fast = false;
  std::function<bool()> stopRequested;  // none: nobody asks the flash to stop
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(FlashCommandTest, IdentityBootEntryOneRecordPerAcknowledgementThenTheIdentityAgain) {
  EXPECT_EQ(Flash({"--yes"}), kExitSuccess) << err.str();
  EXPECT_EQ(drive.TakeReceivedFrames(),
            (std::vector<Bytes>{kIdentityRead, kBootEntry, kVersionRecord, kDataRecord, kLastRecord,
                                kIdentityRead}));
  EXPECT_EQ(out.str(),
            "drive before: KV8-Q1-300-AA-T2-N, hardware 1, software 1.5\n"
            "record 1 of 3 (35%)\n"
            "record 2 of 3 (78%)\n"
            "record 3 of 3 (100%)\n"
            "drive after: KV8-Q1-300-AA-T2-N, hardware 1, software 2.0\n"
            "software version 1.5 -> 2.0\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(FlashCommandTest, ARecordWithoutAcknowledgementEndsTheUpload) {
  drive.AddFault({{sim::FaultKind::NoAck, 0}, 1, 1.0});
  EXPECT_EQ(Flash({"--yes"}), kExitFailed);
  EXPECT_EQ(drive.TakeReceivedFrames(),
            (std::vector<Bytes>{kIdentityRead, kBootEntry, kVersionRecord}));
  EXPECT_NE(err.str().find("record 1 of 3 was not acknowledged"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--boot-loader"), std::string::npos) << err.str();
}

TEST_F(FlashCommandTest, ADriveInItsBootLoaderIsNeitherAskedNorSwitched) {
  drive.EnterBootLoader();
  EXPECT_EQ(Flash({"--yes", "--boot-loader"}), kExitSuccess) << err.str();
  EXPECT_EQ(drive.TakeReceivedFrames(),
            (std::vector<Bytes>{kVersionRecord, kDataRecord, kLastRecord, kIdentityRead}));
  EXPECT_NE(out.str().find("software version unknown -> 2.0\n"), std::string::npos) << out.str();
}

TEST_F(FlashCommandTest, OnATerminalItAsksAndANoSendsNothingMore) {
  audience.inputIsTerminal = true;
  answer = "n\n";
  EXPECT_EQ(Flash({}), kExitFailed);
  EXPECT_EQ(drive.TakeReceivedFrames(), (std::vector<Bytes>{kIdentityRead}));
  EXPECT_NE(err.str().find("[y/N]"), std::string::npos) << err.str();

  answer = "y\n";
  EXPECT_EQ(Flash({}), kExitSuccess) << err.str();
  EXPECT_EQ(drive.TakeReceivedFrames().size(), 6u);
}

// A stop asked for while record 2 is on its way: that record is finished and acknowledged, the
// last is never sent, and the person is told at once and then how to go on, which works.
TEST_F(FlashCommandTest, AStopFinishesTheRecordInProgressAndSaysHowToGoOn) {
  std::vector<Bytes> received;
  stopRequested = [&] {
    for (Bytes& frame : drive.TakeReceivedFrames())
      received.push_back(std::move(frame));
    return std::ranges::find(received, kDataRecord) != received.end();
  };
  EXPECT_EQ(Flash({"--yes"}), kExitStopped);
  EXPECT_EQ(received, (std::vector<Bytes>{kIdentityRead, kBootEntry, kVersionRecord, kDataRecord}));
  const std::string text = err.str();
  const size_t finishing = text.find("kv8ctl: finishing record 2 of 3, then stopping\n");
  const size_t stopped = text.find(
      "kv8ctl: stopped before record 3 of 3; the drive waits in its boot loader: flash again "
      "with --boot-loader\n");
  ASSERT_NE(finishing, std::string::npos) << text;
  ASSERT_NE(stopped, std::string::npos) << text;
  EXPECT_LT(finishing, stopped);
  EXPECT_TRUE(drive.InBootLoader());

  stopRequested = nullptr;
  EXPECT_EQ(Flash({"--yes", "--boot-loader"}), kExitSuccess) << err.str();
  EXPECT_FALSE(drive.InBootLoader());
}

// Before the boot entry a stop leaves the drive in its firmware, untouched.
TEST_F(FlashCommandTest, AStopBeforeTheUploadSendsNothingButTheIdentityRead) {
  stopRequested = [] { return true; };
  EXPECT_EQ(Flash({"--yes"}), kExitStopped);
  EXPECT_EQ(drive.TakeReceivedFrames(), (std::vector<Bytes>{kIdentityRead}));
  EXPECT_NE(err.str().find("stopped before the upload: nothing was flashed"), std::string::npos)
      << err.str();
  EXPECT_FALSE(drive.InBootLoader());
}

// A record follows the previous one's '$': on the fast link after the frame gap, by default after
// the fixed pauses the panel's ticks make. Measured between the records' arrivals at the drive,
// less the next record's own wire time.
struct RecordPaceCase {
  const char* name;
  bool fast;
  double minGapMs;
  double maxGapMs;
};

// At 9600 8E1 a character is 1.146 ms. Default: two pauses of 100 ms, the first counted from the
// write, while the previous record is still on the wire. Fast: the boot loader's 3.5 characters
// of turnaround, the '$', and 3.5 characters of silence before the next record: 8 characters,
// 9.17 ms.
const RecordPaceCase kRecordPaces[] = {
    {"Default", false, 190.0, 210.0},
    {"Fast", true, 9.1, 9.2},
};

class FlashRecordPace : public FlashCommandTest,
                        public ::testing::WithParamInterface<RecordPaceCase> {};

TEST_P(FlashRecordPace, NextRecordAfterTheAcknowledgement) {
  const RecordPaceCase& c = GetParam();
  fast = c.fast;
  drive.EnterBootLoader();
  std::vector<std::pair<Bytes, platform::Duration>> arrivals;
  drive.SetMonitor([&](sim::SimulatedDrive::Direction direction, std::span<const uint8_t> bytes,
                       platform::Duration at) {
    if (direction == sim::SimulatedDrive::Direction::ToDrive)
      arrivals.emplace_back(Bytes(bytes.begin(), bytes.end()), at);
  });
  EXPECT_EQ(Flash({"--yes", "--boot-loader"}), kExitSuccess) << err.str();
  ASSERT_GE(arrivals.size(), 3u);
  const std::vector<Bytes> records = {kVersionRecord, kDataRecord, kLastRecord};
  const platform::Duration character = std::chrono::microseconds(1146);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(arrivals[i].first, records[i]) << i;
    if (i == 0) continue;
    const platform::Duration wire = character * static_cast<int64_t>(records[i].size());
    const double gapMs = std::chrono::duration<double, std::milli>(arrivals[i].second -
                                                                   arrivals[i - 1].second - wire)
                             .count();
    EXPECT_GE(gapMs, c.minGapMs) << "before record " << i + 1;
    EXPECT_LE(gapMs, c.maxGapMs) << "before record " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FlashRecordPace, ::testing::ValuesIn(kRecordPaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv8::tools
