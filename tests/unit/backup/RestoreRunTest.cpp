#include "backup/RestoreRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "SampleFile.h"
#include "unit/drive/SimulatedDriveBench.h"

namespace kv8::backup {
namespace {

using testing::Row;
using testing::SampleFile;
using Outcome = RestoreOutcome;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kReadHolding = 0x03;
constexpr uint8_t kReadInput = 0x04;

// A restore against the in-process simulated drive: the file is the drive's own set with a few
// values changed, so exactly those differ.
class RestoreRunTest : public ::testing::Test, public drive::testsupport::SimulatedDriveBench {
 protected:
  RestoreRunTest() {
    const DriveSetRead read = ReadDriveSet(link.transactions);
    file.drive = read.set->header;
    file.parameters = read.set->values;
    drive.TakeReceivedFrames();
  }

  void FileHolds(std::string_view name, int32_t value) { file.parameters.Set(Row(name), value); }

  RestoreReport Restore(std::vector<const drive::ParameterRow*> confirmed = {}) {
    const DriveSetRead read = ReadDriveSet(link.transactions);
    comparison = CompareWithFile(read.set->header, read.set->values, file);
    drive.TakeReceivedFrames();
    return RunRestore(link.transactions, comparison.parameters, confirmed);
  }

  int32_t Held(std::string_view name) { return SimulatedDriveBench::Held(Row(name)); }

  // Each frame the drive received: its function code and (first) register.
  std::vector<std::pair<int, int>> Requests() {
    std::vector<std::pair<int, int>> requests;
    for (const Bytes& frame : drive.TakeReceivedFrames())
      requests.emplace_back(frame[1], frame[2] << 8 | frame[3]);
    return requests;
  }

  ParameterFile file;
  Comparison comparison;
};

using OutcomeList = std::vector<std::pair<std::string_view, Outcome>>;

OutcomeList Outcomes(const RestoreReport& report) {
  OutcomeList outcomes;
  for (const RestoredParameter& p : report.parameters)
    outcomes.emplace_back(p.row->name, p.outcome);
  return outcomes;
}

// Only the differences go out, the delta behind the DistancePerRev its limits follow, without a
// read of its own; one read of the set and the error word judges them all.
TEST_F(RestoreRunTest, WritesOnlyTheDifferencesAndReadsTheSetBackOnce) {
  FileHolds("SoftLimitDeltaPos", 600000);
  FileHolds("DistancePerRev", 2000);
  FileHolds("JogSpeed", 1200);

  const RestoreReport report = Restore();

  EXPECT_EQ(Requests(), (std::vector<std::pair<int, int>>{
                            {0x06, 0}, {0x06, 13}, {0x10, 9}, {kReadHolding, 0}, {kReadInput, 8}}));
  EXPECT_EQ(Outcomes(report), (OutcomeList{{"DistancePerRev", Outcome::Written},
                                           {"JogSpeed", Outcome::Written},
                                           {"SoftLimitDeltaPos", Outcome::Written}}));
  EXPECT_TRUE(report.Clean());
  EXPECT_FALSE(report.ReadBackFailed());
  EXPECT_EQ(report.parameters[0].readBack, 2000);
  EXPECT_EQ(Held("SoftLimitDeltaPos"), 600000);
  EXPECT_EQ(Held("DistancePerRev"), 2000);
}

TEST_F(RestoreRunTest, NoDifferenceSendsNothingAndIsClean) {
  const RestoreReport report = Restore();
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(report.parameters.empty());
  EXPECT_FALSE(report.readBack.has_value());
  EXPECT_TRUE(report.Clean());
}

// The drive keeps a value outside its range but flags it; a register that keeps its old value
// reads back different. Both are refused; the writes around them are kept.
TEST_F(RestoreRunTest, AValueTheDriveRefusesIsReportedAndTheRestWritten) {
  FileHolds("PositionKp", 300);
  FileHolds("JogSpeed", 5000);  // above 3000: flagged by the drive
  FileHolds("WorkSpeed", 2500);
  FileHolds("JogStepLength", 700);
  drive.PinHolding(static_cast<uint16_t>(Row("WorkSpeed").reg), 1000);

  const RestoreReport report = Restore({&Row("JogSpeed")});

  EXPECT_EQ(Outcomes(report), (OutcomeList{{"PositionKp", Outcome::Written},
                                           {"JogSpeed", Outcome::RefusedByDrive},
                                           {"WorkSpeed", Outcome::RefusedByDrive},
                                           {"JogStepLength", Outcome::Written}}));
  EXPECT_EQ(report.parameters[1].readBack, 5000);
  EXPECT_EQ(report.parameters[2].readBack, 1000);
  EXPECT_FALSE(report.Clean());
  EXPECT_EQ(Held("PositionKp"), 300);
  EXPECT_EQ(Held("JogStepLength"), 700);
}

// Outside the shown limits and not confirmed: nothing goes out for it, and when it is the only
// difference nothing goes out at all.
TEST_F(RestoreRunTest, AnUnconfirmedValueOutsideTheLimitsIsSkipped) {
  FileHolds("JogSpeed", 5000);
  EXPECT_EQ(RowsToConfirm(CompareWithFile(file.drive, drive::ParameterValues{}, file).parameters),
            std::vector<const drive::ParameterRow*>{&Row("JogSpeed")});

  const RestoreReport alone = Restore();
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Outcomes(alone), (OutcomeList{{"JogSpeed", Outcome::Skipped}}));
  EXPECT_FALSE(alone.Clean());
  EXPECT_EQ(Held("JogSpeed"), 300);

  FileHolds("WorkSpeed", 2000);
  // Another parameter's confirmation is not this one's.
  const RestoreReport withOther = Restore({&Row("WorkSpeed")});
  EXPECT_EQ(Requests(),
            (std::vector<std::pair<int, int>>{{0x06, 14}, {kReadHolding, 0}, {kReadInput, 8}}));
  EXPECT_EQ(Outcomes(withOther),
            (OutcomeList{{"JogSpeed", Outcome::Skipped}, {"WorkSpeed", Outcome::Written}}));
  EXPECT_EQ(Held("JogSpeed"), 300);
}

// A write without a good echo does not stop the next writes, and the read-back judges it too:
// written with its echo lost when the drive holds the file's value, failed on the line when not.
TEST_F(RestoreRunTest, AWriteThatFailsOnTheLineIsJudgedByTheReadBack) {
  struct Case {
    const char* name;
    sim::Fault fault;
    bool driveKeepsIt;
    Outcome expected;
  };
  const Case kCases[] = {
      {"silent", {sim::FaultKind::Silent}, true, Outcome::WrittenEchoLost},
      {"bad CRC", {sim::FaultKind::BadCrc}, true, Outcome::WrittenEchoLost},
      {"exception", {sim::FaultKind::Exception, 4}, true, Outcome::WrittenEchoLost},
      {"silent, not kept", {sim::FaultKind::Silent}, false, Outcome::FailedOnLine},
  };
  const drive::ParameterRow& failing = Row("MaxFollowingError");  // two registers
  ASSERT_EQ(failing.width, drive::ParameterWidth::Long32);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FileHolds("Acceleration", Held("Acceleration") + 7);
    FileHolds("MaxFollowingError", Held("MaxFollowingError") + 7);
    const DriveSetRead read = ReadDriveSet(link.transactions);
    comparison = CompareWithFile(read.set->header, read.set->values, file);
    // Both of its registers held where they are: the drive does not take the write.
    const auto high = static_cast<uint16_t>(failing.reg);
    const auto low = static_cast<uint16_t>(failing.reg + 1);
    if (!c.driveKeepsIt) {
      drive.PinHolding(high, drive.Holding(high));
      drive.PinHolding(low, drive.Holding(low));
    }
    drive.SetFault(c.fault, 1);
    const RestoreReport report = RunRestore(link.transactions, comparison.parameters, {});
    drive.UnpinHolding(high);
    drive.UnpinHolding(low);
    EXPECT_EQ(Outcomes(report),
              (OutcomeList{{"MaxFollowingError", c.expected}, {"Acceleration", Outcome::Written}}));
    EXPECT_NE(report.parameters[0].writeResult, link::kCommOk);
    EXPECT_EQ(report.Clean(), c.driveKeepsIt);
    EXPECT_FALSE(report.ReadBackFailed());
  }
}

// Without the read-back nothing written is known to be kept: never reported as written.
TEST_F(RestoreRunTest, AFailedReadBackLeavesEveryWriteUnknown) {
  const std::pair<const char*, uint8_t> kFailedReads[] = {
      {"parameter block", kReadHolding},
      {"error word", kReadInput},
  };
  for (const auto& [name, function] : kFailedReads) {
    SCOPED_TRACE(name);
    FileHolds("PositionWindow", Held("PositionWindow") + 1);
    FileHolds("JogSpeed", 5000);
    const DriveSetRead read = ReadDriveSet(link.transactions);
    comparison = CompareWithFile(read.set->header, read.set->values, file);
    drive.SetMonitor([this, function](sim::SimulatedDrive::Direction direction,
                                      std::span<const uint8_t> bytes, platform::Duration) {
      if (direction == sim::SimulatedDrive::Direction::ToDrive && bytes[1] == function)
        drive.SetFault({sim::FaultKind::Silent}, 1);
    });
    const RestoreReport report = RunRestore(link.transactions, comparison.parameters, {});
    drive.SetMonitor({});
    EXPECT_TRUE(report.ReadBackFailed());
    EXPECT_EQ(Outcomes(report),
              (OutcomeList{{"PositionWindow", Outcome::Unknown}, {"JogSpeed", Outcome::Skipped}}));
    EXPECT_FALSE(report.parameters[0].readBack.has_value());
    EXPECT_FALSE(report.Clean());
  }
}

TEST_F(RestoreRunTest, TheDriveSetNamesTheModelAndItsVariant) {
  drive.SetModelCode(35);
  drive.SetHardwareVersion(3);
  drive.SetSoftwareVersion(0x0207);
  const DriveSetRead read = ReadDriveSet(link.transactions);
  ASSERT_TRUE(read.set.has_value());
  EXPECT_EQ(read.set->header.model, 35);
  EXPECT_EQ(read.set->header.variant, 3);
  EXPECT_EQ(read.set->header.hardware, 3);
  EXPECT_EQ(read.set->header.software, "2.7");
  EXPECT_EQ(read.set->modelName, "KV8-Q1-400-GG-T2-N");
  EXPECT_EQ(read.set->values.At(Row("JogSpeed")), 300);

  drive.SetModelCode(99);
  drive.TakeReceivedFrames();
  const DriveSetRead unknown = ReadDriveSet(link.transactions);
  EXPECT_EQ(unknown.failure, DriveSetRead::Failure::UnknownModel);
  EXPECT_EQ(Requests().size(), 1u);  // the identity alone

  drive.SetModelCode(16);
  drive.SetFault({sim::FaultKind::Silent}, 1);
  EXPECT_EQ(ReadDriveSet(link.transactions).failure, DriveSetRead::Failure::Identity);
  drive.SetMonitor([this](sim::SimulatedDrive::Direction direction, std::span<const uint8_t> bytes,
                          platform::Duration) {
    if (direction == sim::SimulatedDrive::Direction::ToDrive && bytes[1] == kReadHolding)
      drive.SetFault({sim::FaultKind::Silent}, 1);
  });
  const DriveSetRead noBlock = ReadDriveSet(link.transactions);
  EXPECT_EQ(noBlock.failure, DriveSetRead::Failure::Parameters);
  EXPECT_NE(noBlock.result, link::kCommOk);
  EXPECT_FALSE(noBlock.set.has_value());
}

}  // namespace
}  // namespace kv8::backup
