/*
 * Checks the order in which a restore writes. Only rows whose drive value differs from the file
 * are written. DistancePerRev comes first, and the two soft-limit deltas, whose limits follow it,
 * come after every other row, whatever order the rows arrive in. It also checks that only
 * DeltaLimit and PresetLimit rows name DistancePerRev as their limit source.
 */
#include "backup/RestoreOrder.h"

#include <gtest/gtest.h>

#include "SampleFile.h"

namespace kv8::backup {
namespace {

using testing::Row;
using testing::SampleFile;

std::vector<std::string_view> Names(const std::vector<const drive::ParameterRow*>& rows) {
  std::vector<std::string_view> names;
  for (const drive::ParameterRow* row : rows)
    names.push_back(row->name);
  return names;
}

TEST(RestoreOrderTest, WritesOnlyTheDifferencesAndTheDeltasAfterDistancePerRev) {
  const ParameterFile file = SampleFile();
  drive::ParameterValues driveValues = file.parameters;
  for (const std::string_view name : {"SoftLimitDeltaNeg", "JogStepLength", "DistancePerRev",
                                      "SoftLimitDeltaPos", "PositionKp"}) {
    // 2 differs from every sample value, so each of these five rows differs from the file.
    driveValues.Set(Row(name), 2);
  }
  const Comparison comparison = CompareWithFile(file.drive, driveValues, file);
  // JogStepLength comes before the deltas even though it lies after them in the table.
  EXPECT_EQ(Names(RestoreOrder(comparison.parameters)),
            (std::vector<std::string_view>{"DistancePerRev", "PositionKp", "JogStepLength",
                                           "SoftLimitDeltaPos", "SoftLimitDeltaNeg"}));
}

TEST(RestoreOrderTest, HoldsWhateverOrderTheRowsComeIn) {
  const ParameterFile file = SampleFile();
  drive::ParameterValues driveValues = file.parameters;
  driveValues.Set(Row("DistancePerRev"), 2);
  driveValues.Set(Row("SoftLimitDeltaPos"), 2);
  driveValues.Set(Row("WorkSpeed"), 2);
  std::vector<CompareRow> rows = CompareWithFile(file.drive, driveValues, file).parameters;
  // Reversed input must give the same order, so the order comes from the rows themselves and not
  // from how they arrive.
  std::reverse(rows.begin(), rows.end());
  EXPECT_EQ(Names(RestoreOrder(rows)),
            (std::vector<std::string_view>{"DistancePerRev", "WorkSpeed", "SoftLimitDeltaPos"}));
}

TEST(RestoreOrderTest, NothingToWriteWhenNothingDiffers) {
  const ParameterFile file = SampleFile();
  EXPECT_TRUE(RestoreOrder(CompareWithFile(file.drive, file.parameters, file).parameters).empty());
}

TEST(RestoreOrderTest, OnlyTheDistanceDependentLimitsHaveASource) {
  for (const drive::ParameterRow& row : drive::kParameterTable) {
    const bool dependent =
        row.limits == drive::LimitRule::DeltaLimit || row.limits == drive::LimitRule::PresetLimit;
    // Dependent rows must point at the very table row of DistancePerRev, and every other row has
    // no source.
    EXPECT_EQ(LimitSource(row) == &Row("DistancePerRev"), dependent) << row.name;
    EXPECT_EQ(LimitSource(row) == nullptr, !dependent) << row.name;
  }
}

}  // namespace
}  // namespace kv8::backup
