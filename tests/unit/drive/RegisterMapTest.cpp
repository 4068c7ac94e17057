/*
 * Checks the register and bit tables for consistency. Entries must run in address order without
 * overlap, and 32-bit values must take exactly two registers. Block reads must name every register
 * they cover and none past it, and lookup must work from either register of a pair. Bit-table
 * masks must be single, distinct bits. Each parameter error bit must point at the start of a used
 * holding register.
 */
#include "drive/RegisterMap.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <span>
#include <string_view>

namespace kv8::drive {
namespace {

// Registers in address order, none claimed twice, every value a whole register or a pair.
void ExpectOrderedAndDisjoint(std::span<const RegisterEntry> table) {
  // next is the first address after the previous entry; an entry may start later, leaving a gap,
  // but never earlier.
  int32_t next = 0;
  for (const RegisterEntry& entry : table) {
    SCOPED_TRACE(entry.name);
    EXPECT_GE(entry.address, next);
    EXPECT_GE(entry.registers, 1);
    const bool isLong =
        entry.width == RegisterWidth::Signed32 || entry.width == RegisterWidth::Bits32;
    if (isLong) {
      EXPECT_EQ(entry.registers, 2);
    }
    next = entry.address + entry.registers;
  }
}

// Whether the table names every register from first to first + count - 1 and none beyond.
bool CoversExactly(std::span<const RegisterEntry> table, int32_t first, int32_t count) {
  for (int32_t address = first; address < first + count; ++address) {
    if (FindRegister(table, address) == nullptr) return false;
  }
  // The address just past the range must not be found, so the table ends where the block ends.
  return FindRegister(table, first + count) == nullptr;
}

TEST(RegisterMapTest, TablesAreOrderedAndDisjoint) {
  ExpectOrderedAndDisjoint(kHoldingRegisters);
  ExpectOrderedAndDisjoint(kInputRegisters);
  ExpectOrderedAndDisjoint(kTestInputRegisters);
}

TEST(RegisterMapTest, BlockReadsCoverTheirTablesExactly) {
  EXPECT_TRUE(CoversExactly(kHoldingRegisters, holding::kParameterBlockFirst,
                            holding::kParameterBlockCount));
  EXPECT_TRUE(CoversExactly(kInputRegisters, input::kStatusBlockFirst,
                            input::kStatusBlockCount + 2));  // with the identity pair
  EXPECT_TRUE(CoversExactly(kTestInputRegisters, test::kTestBlockFirst, test::kTestBlockCount));
}

TEST(RegisterMapTest, LookupFindsTheEntryOfEitherRegisterOfAPair) {
  struct Case {
    int32_t address;
    std::string_view name;
  };
  const Case cases[] = {
      {3, "MaxFollowingError"}, {4, "MaxFollowingError"}, {19, "Preset"},
      {41, "ModeWord"},         {44, "TargetPosition"},   {257, "BootEntry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const RegisterEntry* entry = FindRegister(kHoldingRegisters, c.address);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, c.name);
  }
  // Register 30 has an entry of unused width rather than none, while 255 has no entry at all.
  EXPECT_EQ(FindRegister(kHoldingRegisters, 30)->width, RegisterWidth::Unused16);
  EXPECT_EQ(FindRegister(kHoldingRegisters, 255), nullptr);
  // In test mode register 0 is the high word of the absolute count, not the alarm word.
  EXPECT_EQ(FindRegister(kTestInputRegisters, 0)->name, "TestAbsoluteCount");
}

TEST(RegisterMapTest, BitTablesHoldDistinctSingleBits) {
  struct Table {
    const char* name;
    std::span<const BitEntry> bits;
    uint16_t unused;
  };
  // The mode table's last entry is the whole high byte, 0xFF00, so it is left out of the
  // single-bit check; each unused mask holds bits no entry may take, and there are none for the
  // alarm word.
  const Table tables[] = {
      {"alarm", kAlarmBits, 0x0000},
      {"status", kStatusBits, 0xEE02},
      {"control", kControlBits, 0xE020},
      {"mode", std::span(kModeBits).first(kModeBits.size() - 1), 0x00E1},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    uint16_t seen = 0;
    for (const BitEntry& bit : t.bits) {
      SCOPED_TRACE(bit.name);
      EXPECT_EQ(std::popcount(bit.mask), 1);
      // seen gathers the bits taken so far, so any overlap within a table fails here.
      EXPECT_EQ(seen & bit.mask, 0);
      EXPECT_EQ(t.unused & bit.mask, 0);
      seen |= bit.mask;
    }
  }
  EXPECT_EQ(kModeBits.back().mask, 0xFF00);
  EXPECT_EQ(control::kInitialControlWord, 0x0004u);
}

TEST(RegisterMapTest, ParameterErrorBitsNameDistinctParameters) {
  std::set<int> bits;
  std::set<int32_t> addresses;
  for (const ParameterErrorBit& e : kParameterErrorBits) {
    SCOPED_TRACE(e.bit);
    EXPECT_TRUE(e.bit >= 1 && e.bit <= 14);
    const RegisterEntry* entry = FindRegister(kHoldingRegisters, e.address);
    ASSERT_NE(entry, nullptr);
    // The address must be where the entry starts, not the low register of a pair.
    EXPECT_EQ(entry->address, e.address);
    EXPECT_NE(entry->width, RegisterWidth::Unused16);
    bits.insert(e.bit);
    addresses.insert(e.address);
  }
  // Equal set sizes show that no bit and no address appears twice.
  EXPECT_EQ(bits.size(), kParameterErrorBits.size());
  EXPECT_EQ(addresses.size(), kParameterErrorBits.size());
}

}  // namespace
}  // namespace kv8::drive
