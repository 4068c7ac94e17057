#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "drive/BootLoader.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::drive {
namespace {

using platform::Duration;
using platform::Milliseconds;

// One boot-loader record at the boot loader's line, answered by a peer that sends its one byte
// after the frame gap, or nothing.
class BootRecordTest : public ::testing::Test, public link::testsupport::LinkTestBench {
 protected:
  BootRecordTest() {
    OpenBootLine(link.driver, "COM1");
    character = link.pace.CharacterTime();
    line.SetPeer([this](std::span<const uint8_t> bytes, const platform::LineSettings&) {
      heard.push_back(clock.Now() - Wire(static_cast<uint32_t>(bytes.size())));
      if (acknowledgement) {
        clock.ScheduleAfter(character * 35 / 10, [this, a = *acknowledgement] {
          line.TransmitToDevice({&a, 1});
        });
      }
    });
  }

  Duration Wire(uint32_t bytes) const { return character * static_cast<int64_t>(bytes); }

  std::optional<uint8_t> acknowledgement;
  std::vector<Duration> heard;  // when each record started on the wire
  Duration character{};
  const std::vector<uint8_t> record = std::vector<uint8_t>(258, 0x5A);
};

struct AcknowledgementCase {
  const char* name;
  std::optional<uint8_t> acknowledgement;
  link::CommResult result;
};

const AcknowledgementCase kAcknowledgements[] = {
    {"'$'", '$', link::kCommOk},
    {"another byte", '#', link::kAcknowledgeWrong},
    {"nothing", std::nullopt, link::kAcknowledgeShort},
};

TEST_F(BootRecordTest, OnTheFastLinkTheAcknowledgementIsTakenAtOnceAndJudgedAsBefore) {
  link.pace.SetFast(true);
  for (const AcknowledgementCase& c : kAcknowledgements) {
    SCOPED_TRACE(c.name);
    acknowledgement = c.acknowledgement;
    EXPECT_EQ(SendBootRecord(link, clock, record), c.result);
    // From the record's first byte on the wire.
    const Duration elapsed = clock.Now() - heard.back();
    if (c.acknowledgement) {
      EXPECT_EQ(elapsed, Wire(258) + character * 35 / 10 + Wire(1));
    } else {
      // By the deadline: the record's and the byte's wire time and 100 ms, in whole milliseconds.
      EXPECT_GE(elapsed, Wire(258) + Milliseconds(100) + Wire(1));
      EXPECT_LT(elapsed, Wire(258) + Milliseconds(101) + Wire(1));
    }
  }
  // Each record after the first waited out the frame gap after the acknowledgement.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1] - heard[0], Wire(258) + character * 35 / 10 + Wire(1) + character * 35 / 10);
}

TEST_F(BootRecordTest, OnTheDefaultLinkTheAcknowledgementIsReadAfterTheRecordWait) {
  acknowledgement = '$';
  const Duration start = clock.Now();
  EXPECT_EQ(SendBootRecord(link, clock, record), link::kCommOk);
  // The record is still on the wire after the 100 ms wait; the read takes the byte as it comes.
  EXPECT_EQ(clock.Now() - start, Wire(258) + character * 35 / 10 + Wire(1));
  acknowledgement.reset();
  const Duration second = clock.Now();
  EXPECT_EQ(SendBootRecord(link, clock, record), link::kAcknowledgeShort);
  // No frame gap on the default link; the read gives up 251 ms after the wait.
  EXPECT_EQ(heard.back(), second);
  EXPECT_EQ(clock.Now() - second, Milliseconds(100 + 251));
}

}  // namespace
}  // namespace kv8::drive
