/*
 * Checks CompareWithFile, which sets a backup file against the connected drive's header and
 * values. It gives one row per file parameter, with both values, the panel limits and flags for a
 * difference or for a file value outside those limits, plus a list of header differences.
 * MatchDrive then turns the header differences into two answers: whether the drive is another one,
 * or only runs other software. MayRestore and DriveMatchNote decide from that match. Every test
 * starts from SampleFile() and changes single values through Row(name), so each expected
 * difference is exactly what the test set.
 */
#include "backup/ParameterCompare.h"

#include <gtest/gtest.h>

#include "SampleFile.h"
#include "backup/DriveMatch.h"
#include "drive/ParameterLimits.h"

namespace kv8::backup {
namespace {

using testing::Row;
using testing::SampleFile;

// Names come in the order of comparison.parameters, which is the file's parameter order and not
// the order the test set them.
std::vector<std::string_view> DifferingNames(const Comparison& comparison) {
  std::vector<std::string_view> names;
  for (const CompareRow& row : comparison.parameters) {
    if (row.differs) names.push_back(row.row->name);
  }
  return names;
}

// A copy: the comparison is often a temporary of the calling expression.
CompareRow RowOf(const Comparison& comparison, std::string_view name) {
  for (const CompareRow& row : comparison.parameters) {
    if (row.row->name == name) return row;
  }
  // An unknown name throws, so a renamed parameter shows as an error in the test rather than as a
  // default-built row.
  throw std::invalid_argument(std::string(name));
}

TEST(ParameterCompareTest, ExactlyTheChangedParametersDiffer) {
  const ParameterFile file = SampleFile();
  drive::ParameterValues driveValues = file.parameters;
  driveValues.Set(Row("JogSpeed"), 700);
  driveValues.Set(Row("MaxFollowingError"), -5);
  // Values no file holds are not compared.
  driveValues.Set(Row("Preset"), 1234);
  driveValues.Set(Row("PositionOffset"), 99);

  // The header is compared with the file's own header, so any difference found must come from the
  // values.
  const Comparison comparison = CompareWithFile(file.drive, driveValues, file);
  EXPECT_TRUE(comparison.header.empty());
  // MaxFollowingError precedes JogSpeed because rows follow the file's parameter order, whatever
  // order Set was called in.
  EXPECT_EQ(DifferingNames(comparison),
            (std::vector<std::string_view>{"MaxFollowingError", "JogSpeed"}));
  // There is one row per file parameter, so Preset and PositionOffset get no row even though the
  // drive's values for them changed.
  ASSERT_EQ(comparison.parameters.size(), FileParameters().size());
  const CompareRow jog = RowOf(comparison, "JogSpeed");
  EXPECT_EQ(jog.driveValue, 700);
  EXPECT_EQ(jog.fileValue, 500);
  EXPECT_EQ(jog.minimum, 1);
  EXPECT_EQ(jog.maximum, 3000);
  // 700 lies inside 1 … 3000, so a differing drive value alone does not mark the row.
  EXPECT_FALSE(jog.outsideLimits);
}

TEST(ParameterCompareTest, MarksAFileValueOutsideThePanelsLimits) {
  ParameterFile file = SampleFile();
  file.parameters.Set(Row("JogSpeed"), 3001);   // fixed limits 1 … 3000
  file.parameters.Set(Row("Acceleration"), 0);  // 1 … 500
  // The drive keeps the sample's values, so only the edited file values can fall outside the
  // limits.
  const Comparison comparison = CompareWithFile(file.drive, SampleFile().parameters, file);
  EXPECT_TRUE(RowOf(comparison, "JogSpeed").outsideLimits);
  EXPECT_TRUE(RowOf(comparison, "Acceleration").outsideLimits);
  EXPECT_FALSE(RowOf(comparison, "WorkSpeed").outsideLimits);
  // A drive value outside its limits is the drive's business, not the file's.
  drive::ParameterValues driveValues = file.parameters;
  driveValues.Set(Row("WorkSpeed"), 5000);
  // 5000 is past JogSpeed's 3000, yet the row stays unmarked, because outsideLimits judges only
  // the file's value.
  EXPECT_FALSE(RowOf(CompareWithFile(file.drive, driveValues, file), "WorkSpeed").outsideLimits);
}

TEST(ParameterCompareTest, DeltaLimitsAreThoseOfTheDistancePerRevTheRestoreLeaves) {
  // The file's delta fits the file's DistancePerRev (4000) but not the drive's (1000).
  ParameterFile file = SampleFile();
  file.parameters.Set(Row("DistancePerRev"), 4000);
  // SoftLimitDeltaMax(2000) lies between the maxima for 1000 and 4000, so one delta is inside the
  // limits under the file's DistancePerRev and outside them under the drive's.
  const int64_t delta = drive::SoftLimitDeltaMax(2000);
  file.parameters.Set(Row("SoftLimitDeltaPos"), static_cast<int32_t>(delta));
  const drive::ParameterValues driveValues = SampleFile().parameters;

  const CompareRow fits =
      RowOf(CompareWithFile(file.drive, driveValues, file), "SoftLimitDeltaPos");
  EXPECT_EQ(fits.maximum, drive::SoftLimitDeltaMax(4000));
  EXPECT_FALSE(fits.outsideLimits);

  // A DistancePerRev the drive refuses leaves the drive's own, and the delta is judged by it.
  file.parameters.Set(Row("DistancePerRev"), 5000);  // above 4096
  const CompareRow beyond =
      RowOf(CompareWithFile(file.drive, driveValues, file), "SoftLimitDeltaPos");
  EXPECT_EQ(beyond.maximum, drive::SoftLimitDeltaMax(1000));
  // At 5000 the maximum falls back to SoftLimitDeltaMax(1000), and the delta taken from 2000 then
  // exceeds it.
  EXPECT_TRUE(beyond.outsideLimits);
  EXPECT_TRUE(
      RowOf(CompareWithFile(file.drive, driveValues, file), "DistancePerRev").outsideLimits);
}

TEST(ParameterCompareTest, HeaderDifferencesComeFirstInFieldOrder) {
  const ParameterFile file = SampleFile();
  DriveHeader connected = file.drive;
  connected.software = "1.6";
  connected.model = 17;
  connected.saved.hour = 3;  // when and by what a file was saved is no difference
  connected.tool = "0.3.0 (ffff)";
  const Comparison comparison = CompareWithFile(connected, file.parameters, file);
  // Four fields were changed but only two count: saved and tool are never compared.
  ASSERT_EQ(comparison.header.size(), 2u);
  // Model comes before Software in field order, although the test assigned software first.
  EXPECT_EQ(comparison.header[0].field, HeaderField::Model);
  EXPECT_EQ(HeaderDifferenceText(comparison.header[0], TextLanguage::English),
            "Model: drive 17, file 16");
  EXPECT_EQ(comparison.header[1].field, HeaderField::Software);
  EXPECT_EQ(HeaderDifferenceText(comparison.header[1], TextLanguage::Italian),
            "Versione software: drive 1.6, file 1.5");
}

TEST(ParameterCompareTest, TheConnectedDriveComparesEqualToItsOwnBackup) {
  const drive::DriveIdentity identity{
      .modelCode = 16, .hardwareVersion = 1, .softwareMajor = 1, .softwareMinor = 5};
  // HeaderOf builds the software text as major.minor, so 1 and 5 give "1.5", which matches the
  // sample's header.
  const DriveHeader connected = HeaderOf(identity, 1);
  EXPECT_EQ(connected.software, "1.5");
  EXPECT_TRUE(CompareWithFile(connected, SampleFile().parameters, SampleFile()).header.empty());
  // With variant 2 the variant is the only difference, so it is the first entry.
  EXPECT_EQ(CompareWithFile(HeaderOf(identity, 2), SampleFile().parameters, SampleFile())
                .header.at(0)
                .field,
            HeaderField::Variant);
}

TEST(ParameterCompareTest, AnotherModelOrVariantIsRefusedUnlessConfirmed) {
  struct Case {
    std::string name;
    int32_t model;
    int32_t variant;
    std::string software;
    bool otherDrive;
    bool otherSoftware;
  };
  const Case cases[] = {
      {"SameDrive", 16, 1, "1.5", false, false},
      {"OtherModel", 17, 1, "1.5", true, false},
      {"OtherVariant", 16, 2, "1.5", true, false},
      {"OtherSoftwareOnlyWarns", 16, 1, "2.0", false, true},
      {"OtherModelAndSoftware", 3, 1, "2.0", true, true},
  };
  const ParameterFile file = SampleFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriveHeader connected = file.drive;
    connected.model = c.model;
    connected.variant = c.variant;
    connected.software = c.software;
    const DriveMatch match = MatchDrive(CompareWithFile(connected, file.parameters, file).header);
    EXPECT_EQ(match.otherDrive, c.otherDrive);
    EXPECT_EQ(match.otherSoftware, c.otherSoftware);
    // Without confirmation, restore is allowed only when model and variant match; a software
    // difference alone never blocks it.
    EXPECT_EQ(MayRestore(match, false), !c.otherDrive);
    // Confirmation allows a restore in every case, even to another model.
    EXPECT_TRUE(MayRestore(match, true));
    // The note is empty only when there is neither another drive nor other software.
    EXPECT_EQ(DriveMatchNote(match, TextLanguage::English).empty(),
              !c.otherDrive && !c.otherSoftware);
  }
}

}  // namespace
}  // namespace kv8::backup
