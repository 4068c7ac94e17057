/*
 * Checks SilenceFramer, which collects received pieces with their start and end times. It releases
 * a frame only once the line has stayed silent for the set gap after the last byte. Pieces closer
 * together than the gap join into one frame. A piece that starts after the gap completes the frame
 * before it. An endless stream is cut to kMaxKeptBytes and marked as overflowed.
 */
#include "sim/SilenceFramer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv8::sim {
namespace {

using platform::Duration;

// 11 bits ÷ 9600 baud × 3.5 ≈ 4.01 ms, so these counts are microseconds.
constexpr Duration kSilence{4010};  // 3.5 characters at 9600 baud, 11 bits

TEST(SilenceFramerTest, AFrameEndsOnlyAfterTheSilence) {
  SilenceFramer framer(kSilence);
  const std::vector<uint8_t> bytes = {1, 2, 3};
  // The last byte ends at 2000, so the frame ends at 2000 + 4010 = 6010.
  framer.Add(bytes, Duration{0}, Duration{2000});
  EXPECT_EQ(framer.PendingEnd(), Duration{6010});
  // One unit before the end, the frame is still open.
  EXPECT_FALSE(framer.Take(Duration{6009}));
  const auto frame = framer.Take(Duration{6010});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->bytes, bytes);
  // A frame is handed out only once.
  EXPECT_FALSE(framer.Take(Duration{10000}));
}

TEST(SilenceFramerTest, PiecesCloserThanTheSilenceMakeOneFrame) {
  SilenceFramer framer(kSilence);
  framer.Add(std::vector<uint8_t>{1, 2}, Duration{0}, Duration{1000});
  // The gap from 1000 to 5009 is 4009, one short of the silence, so the pieces join.
  framer.Add(std::vector<uint8_t>{3, 4}, Duration{5009}, Duration{6000});
  const auto frame = framer.Take(Duration{20000});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(SilenceFramerTest, ASilenceSplitsFrames) {
  SilenceFramer framer(kSilence);
  framer.Add(std::vector<uint8_t>{1, 2}, Duration{0}, Duration{1000});
  // The gap from 1000 to 5010 is exactly 4010, which is enough to split them.
  framer.Add(std::vector<uint8_t>{3, 4}, Duration{5010}, Duration{6000});
  // The first frame is complete as soon as the second begins.
  const auto first = framer.Take(Duration{6000});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->bytes, (std::vector<uint8_t>{1, 2}));
  // The second frame's end is 6000 + 4010 = 10010, so it is not yet ready.
  EXPECT_FALSE(framer.Take(Duration{6000}));
  const auto second = framer.Take(Duration{10010});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->bytes, (std::vector<uint8_t>{3, 4}));
}

TEST(SilenceFramerTest, AnEndlessStreamIsBoundedAndMarked) {
  SilenceFramer framer(kSilence);
  const std::vector<uint8_t> chunk(1000, 0x55);
  // 100 pieces of 1000 bytes each, 100 units apart, never leave a gap of 4010. Together they make
  // one 100000-byte run that must be cut.
  for (int i = 0; i < 100; ++i)
    framer.Add(chunk, Duration{i * 100}, Duration{i * 100 + 50});
  const auto frame = framer.Take(Duration{1'000'000});
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->overflowed);
  EXPECT_EQ(frame->bytes.size(), SilenceFramer::kMaxKeptBytes);
}

}  // namespace
}  // namespace kv8::sim
