#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drive/DriveReads.h"
#include "drive/ParameterMirror.h"
#include "drive/ParameterState.h"
#include "drive/ParameterWrite.h"
#include "unit/drive/SimulatedDriveBench.h"

namespace kv8::drive {
namespace {

const ParameterRow& NamedRow(std::string_view name) {
  const ParameterRow* row = FindParameterByName(name);
  if (row == nullptr) throw std::invalid_argument(std::string(name));
  return *row;
}

// The parameter set read, changed and read back by name with nothing but a link, its parameter
// state and the simulated drive: no panel, no form model. The way a backup and a restore go.
class ParameterSetWithoutPanelTest : public ::testing::Test,
                                     public testsupport::SimulatedDriveBench {
 protected:
  ParameterSetWithoutPanelTest() {
    link.transactions.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
      UpdateParameterMirror(state, reg, value);
    };
  }

  ParameterState state;
};

TEST_F(ParameterSetWithoutPanelTest, ReadsChangesAndReadsBackTheSet) {
  const ParameterSetRead first = ReadParameterSet(link.transactions);
  ASSERT_TRUE(first.Complete());
  for (const ParameterRow& row : kParameterTable) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(first.values.value->At(row), Held(row));
  }
  EXPECT_EQ(*first.errorWord.value, 0u);

  const std::pair<std::string_view, int32_t> kChanges[] = {
      {"DistancePerRev", 2000},    {"JogSpeed", 1200},    {"MaxFollowingError", 123456},
      {"SoftLimitDeltaNeg", 5000}, {"CountDirection", 1},
  };
  for (const auto& [name, value] : kChanges) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(WriteParameter(link.transactions, NamedRow(name), value).Good());
    EXPECT_EQ(MirrorValue(state, NamedRow(name)), value);
  }

  const ParameterSetRead back = ReadParameterSet(link.transactions);
  ASSERT_TRUE(back.Complete());
  ParameterValues expected = *first.values.value;
  for (const auto& [name, value] : kChanges)
    expected.Set(NamedRow(name), value);
  EXPECT_EQ(*back.values.value, expected);
  EXPECT_EQ(*back.errorWord.value, 0u);
  for (const ParameterRow& row : kParameterTable) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Held(row), expected.At(row));
  }
}

// A value its register holds but the drive does not accept is written as given; the drive's
// verdict comes back with the next read of the set, on that parameter's bit alone.
TEST_F(ParameterSetWithoutPanelTest, TheDrivesVerdictComesWithTheReadBack) {
  const ParameterRow& jogSpeed = NamedRow("JogSpeed");
  EXPECT_TRUE(WriteParameter(link.transactions, jogSpeed, 5000).Good());
  const ParameterSetRead read = ReadParameterSet(link.transactions);
  ASSERT_TRUE(read.Complete());
  EXPECT_EQ(read.values.value->Find("JogSpeed"), 5000);
  EXPECT_EQ(*read.errorWord.value, 1u << jogSpeed.errorBit);

  // Refused before the line: the drive keeps what it had.
  EXPECT_TRUE(WriteParameter(link.transactions, jogSpeed, 70000).Refused());
  EXPECT_EQ(Held(jogSpeed), 5000);
}

}  // namespace
}  // namespace kv8::drive
