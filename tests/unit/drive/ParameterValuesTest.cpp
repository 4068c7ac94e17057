/*
 * Tests ParameterValues, which holds one value for each row of kParameterTable. FromRegisters
 * decodes the parameter block, Set, At and Find work by row or by table name, and
 * FindParameterByName returns the table's own row. A row that is not the table's is refused with
 * std::invalid_argument.
 */
#include "drive/ParameterValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "drive/HoldingRegisters.h"

namespace kv8::drive {
namespace {

// The parameter block with a few registers set, the rest 0.
std::vector<uint16_t> Block(const std::vector<std::pair<int32_t, uint16_t>>& registers) {
  // Registers not listed stay 0, so an unset row such as JogSpeed reads 0.
  std::vector<uint16_t> block(static_cast<size_t>(holding::kParameterBlockCount), 0);
  for (const auto& [reg, value] : registers)
    block[static_cast<size_t>(reg)] = value;
  return block;
}

TEST(ParameterValuesTest, OneRegisterUnsignedTwoRegistersSignedHighWordFirst) {
  const ParameterValues values = ParameterValues::FromRegisters(Block({
      {holding::kDistancePerRev, 0xFFFF},
      {holding::kMaxFollowingError, 0x0001},
      {holding::kMaxFollowingError + 1, 0x86A0},
      {holding::kPositionOffset, 0x8000},
      {holding::kPreset, 0xFFFF},
      {holding::kPreset + 1, 0xFFFE},
      {holding::kJogStepLength, 0x8000},
  }));
  EXPECT_EQ(values.Find("DistancePerRev"), 65535);
  // 0x0001 and 0x86A0 join high word first: 65536 + 34464 = 100000.
  EXPECT_EQ(values.Find("MaxFollowingError"), 100000);
  // Pairs are signed, so 0x8000 0x0000 is the int32 minimum and 0xFFFF 0xFFFE is -2; single
  // registers are not, so 0x8000 stays 32768.
  EXPECT_EQ(values.Find("PositionOffset"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(values.Find("Preset"), -2);
  EXPECT_EQ(values.Find("JogStepLength"), 0x8000);
  EXPECT_EQ(values.Find("JogSpeed"), 0);
}

TEST(ParameterValuesTest, EveryRowByItsTableNameAndNoOther) {
  ParameterValues values;
  int32_t value = -100;
  for (const ParameterRow& row : kParameterTable)
    values.Set(row, value++);
  value = -100;
  for (const ParameterRow& row : kParameterTable) {
    SCOPED_TRACE(row.name);
    // Lookup gives the address of the table's own row, not of an equal copy.
    EXPECT_EQ(FindParameterByName(row.name), &row);
    EXPECT_EQ(values.Find(row.name), value);
    EXPECT_EQ(values.At(row), value++);
  }
  // A file's key is taken as written: no other case, no space, no register number.
  for (const char* name : {"distancePerRev", "DistancePerRev ", "", "0", "Jog"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindParameterByName(name), nullptr);
    EXPECT_FALSE(values.Find(name).has_value());
  }
}

TEST(ParameterValuesTest, ARowOutsideTheTableHasNoValue) {
  ParameterValues values;
  // A copy of a table row whose register is moved to the mode word no longer counts as a table
  // row.
  ParameterRow stranger = kParameterTable[0];
  stranger.reg = holding::kModeWord;
  EXPECT_THROW(values.Set(stranger, 1), std::invalid_argument);
  EXPECT_THROW((void)values.At(stranger), std::invalid_argument);
}

}  // namespace
}  // namespace kv8::drive
