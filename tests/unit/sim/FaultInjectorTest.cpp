/*
 * Checks how faults change drive replies. ApplyModbusFault turns one clean reply into each kind of
 * damaged reply, or into no reply at all. FaultInjector hands out the rules it was given: rules
 * with a count are used up after that many answers, and rules with a rate are drawn from a
 * generator seeded at construction. Faults on Modbus replies and faults on acknowledgements are
 * kept in separate slots, so asking for one kind never uses up the other. Each fault kind's name
 * must also convert back to the same kind.
 */
#include "sim/FaultInjector.h"

#include <gtest/gtest.h>

#include <vector>

#include "SimFrames.h"
#include "sim/SlaveCrc.h"

namespace kv8::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Seven frame bytes plus two CRC bytes, nine in all, so the CRC sits at indexes 7 and 8.
const Bytes kReply = testing::WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01});

TEST(FaultInjectorTest, EachFaultChangesTheReplyItsWay) {
  struct Case {
    const char* name;
    Fault fault;
    std::optional<Bytes> bytes;
    int64_t delayMs;
  };
  // A bad CRC is expected to be the reply with its two CRC bytes swapped. The test further down
  // covers the case where swapping changes nothing.
  Bytes swapped = kReply;
  std::swap(swapped[7], swapped[8]);
  // A dropped byte removes the byte at index 4, so the nine bytes become eight.
  Bytes dropped = kReply;
  dropped.erase(dropped.begin() + 4);
  // Garbage puts these three bytes in front of the whole, unchanged reply.
  Bytes garbage = {0xFF, 0x00, 0x55};
  garbage.insert(garbage.end(), kReply.begin(), kReply.end());
  // Short keeps only the first four bytes. Exception replaces the reply with function 0x04 | 0x80
  // = 0x84 and the fault's parameter as the code, or 4 when no parameter is given. Delay keeps the
  // bytes and reports its parameter as milliseconds. Silent gives no reply at all.
  const Case cases[] = {
      {"silent", {FaultKind::Silent}, std::nullopt, 0},
      {"bad CRC", {FaultKind::BadCrc}, swapped, 0},
      {"short", {FaultKind::Short}, Bytes(kReply.begin(), kReply.begin() + 4), 0},
      {"exception", {FaultKind::Exception, 2}, testing::WithCrc({0x01, 0x84, 0x02}), 0},
      {"exception, default code", {FaultKind::Exception}, testing::WithCrc({0x01, 0x84, 0x04}), 0},
      {"delay", {FaultKind::Delay, 300}, kReply, 300},
      {"dropped byte", {FaultKind::DropByte}, dropped, 0},
      {"garbage first", {FaultKind::Garbage}, garbage, 0},
  };
  for (const Case& c : cases) {
    const auto out = ApplyModbusFault(c.fault, kReply);
    // ASSERT ends the test on a mismatch, so the dereference of c.bytes below never reads an empty
    // optional.
    ASSERT_EQ(out.has_value(), c.bytes.has_value()) << c.name;
    // Only the silent case has no bytes and no delay to compare.
    if (!out) continue;
    EXPECT_EQ(out->bytes, *c.bytes) << c.name;
    EXPECT_EQ(out->delay, platform::Milliseconds(c.delayMs)) << c.name;
  }
}

TEST(FaultInjectorTest, BadCrcStaysBadWhenBothCrcBytesAreEqual) {
  // Find a reply whose CRC bytes are equal, where a swap alone would change nothing.
  for (int value = 0; value < 65536; ++value) {
    // A write-single frame is six bytes. The loop tries every 16-bit written value until the CRC
    // at indexes 6 and 7 has two equal bytes.
    Bytes reply = {
        0x01, 0x06, 0x00, 0x0D, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    AppendSlaveCrc(reply);
    if (reply[6] != reply[7]) continue;
    const auto out = ApplyModbusFault({FaultKind::BadCrc}, reply);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes.size(), reply.size());
    // With equal CRC bytes, a plain swap would give back a valid frame, so this fails if the
    // injector only swaps.
    EXPECT_FALSE(HasValidSlaveCrc(out->bytes));
    return;
  }
  // Skipped rather than failed when none of the 65536 values gives equal CRC bytes.
  GTEST_SKIP() << "no reply with equal CRC bytes in this family";
}

// Silent may be used twice and NoAck once.
TEST(FaultInjectorTest, CountedFaultsRunOutAndKindsOfAnswerStayApart) {
  FaultInjector faults;
  faults.Set({FaultKind::Silent}, 2);
  faults.Set({FaultKind::NoAck}, 1);
  // The first acknowledgement query uses up NoAck. The second finds nothing, even though Silent
  // still has uses left, because the two kinds of answer are kept apart.
  EXPECT_FALSE(faults.NextAckFault() == std::nullopt);
  EXPECT_EQ(faults.NextAckFault(), std::nullopt);
  EXPECT_TRUE(faults.NextModbusFault());
  EXPECT_TRUE(faults.NextModbusFault());
  // The third Modbus query comes after both Silent uses are gone.
  EXPECT_FALSE(faults.NextModbusFault());
}

// Silent and then BadCrc both target Modbus replies, so BadCrc replaces Silent. BadAck, an
// acknowledgement fault, stays, which leaves two rules.
TEST(FaultInjectorTest, SetReplacesOnlyItsOwnKindOfAnswer) {
  FaultInjector faults;
  faults.Set({FaultKind::BadAck, '#'});
  faults.Set({FaultKind::Silent});
  faults.Set({FaultKind::BadCrc});
  ASSERT_EQ(faults.Rules().size(), 2u);
  EXPECT_EQ(faults.NextModbusFault()->kind, FaultKind::BadCrc);
  EXPECT_EQ(faults.NextAckFault()->kind, FaultKind::BadAck);
  // A count of 0 leaves no Modbus fault at all.
  faults.Set({FaultKind::Silent}, 0);
  EXPECT_FALSE(faults.NextModbusFault());
}

// A rate of 0.1 over 2000 queries expects about 200 hits, accepted between 120 and 280. The same
// seed must repeat the exact sequence, and another seed must change it.
TEST(FaultInjectorTest, RateHitsAboutThatShareAndRepeatsWithTheSeed) {
  auto run = [](uint64_t seed) {
    FaultInjector faults(seed);
    // No count, so the rule never runs out and only the rate limits it.
    faults.Add({{FaultKind::BadCrc}, std::nullopt, 0.1});
    std::vector<bool> hits;
    for (int i = 0; i < 2000; ++i)
      hits.push_back(faults.NextModbusFault().has_value());
    return hits;
  };
  const auto hits = run(7);
  const auto count = std::count(hits.begin(), hits.end(), true);
  EXPECT_GT(count, 120);
  EXPECT_LT(count, 280);
  EXPECT_EQ(run(7), hits);
  EXPECT_NE(run(8), hits);
}

// Each kind maps to a name and back to the same kind. An unknown name gives no kind.
TEST(FaultInjectorTest, NamesRoundTrip) {
  for (FaultKind kind : {FaultKind::Silent, FaultKind::BadCrc, FaultKind::Short,
                         FaultKind::Exception, FaultKind::Delay, FaultKind::DropByte,
                         FaultKind::Garbage, FaultKind::BadAck, FaultKind::NoAck}) {
    EXPECT_EQ(FaultKindFromName(FaultKindName(kind)), kind);
  }
  EXPECT_FALSE(FaultKindFromName("none"));
}

}  // namespace
}  // namespace kv8::sim
