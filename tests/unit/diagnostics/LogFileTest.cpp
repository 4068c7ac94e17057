#include "FakeLogFileSeam.h"
#include "MonitorFixture.h"

namespace kv8::diagnostics {
namespace {

class LogFileTest : public MonitorFixture {
 protected:
  LogFileTest() {
    tool().monitor.UseFileSeam(files);
    tool().monitor.LocalTime = [] { return TimeOfDay{12, 34, 56}; };
  }

  FakeLogFileSeam files;
};

constexpr std::string_view kPairEntry =
    "12:34.56 Tx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 \r\n"
    "12:34.56 Rx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 \r\n"
    "\r\n";

TEST_F(LogFileTest, EachFrameIsStampedAndEndsInCrLf) {
  ChooseFile("session.txt");
  Click("Form2.SpeedButton22");
  ASSERT_EQ(files.lastPath, "session.txt");
  PassWriteAndEcho();
  EXPECT_EQ(files.contents, kPairEntry);
}

// A medium removed or filled in the middle of a session: what was written stays, saving stops and
// says so, and nothing is written after.
TEST_F(LogFileTest, FailedWriteStopsSavingAndSaysSo) {
  ChooseFile("session.txt");
  Click("Form2.SpeedButton22");
  PassWriteAndEcho();
  files.writesFail = true;
  PassWriteAndEcho();
  EXPECT_FALSE(tool().monitorState.LogSaving);
  EXPECT_EQ(Get("Form2.SpeedButton22").Caption(), "START SAVING");
  EXPECT_FALSE(Get("Form2.Animate1").Visible());
  const auto& lines = Get("Form2.Memo1").Lines();
  EXPECT_EQ(lines[lines.size() - 3], "Errore scrittura file");  // after the request that failed

  files.writesFail = false;
  PassWriteAndEcho();
  EXPECT_EQ(files.contents, kPairEntry);
}

TEST_F(LogFileTest, FileThatCannotBeOpenedLeavesSavingOff) {
  files.refuseOpen = true;
  ChooseFile("session.txt");
  Click("Form2.SpeedButton22");
  EXPECT_EQ(LastMemoLine(), "Errore apertura file");
  EXPECT_FALSE(tool().monitorState.LogSaving);
  EXPECT_EQ(Get("Form2.SpeedButton22").Caption(), "Start saving ");
}

// Replies reach the monitor only while the log window is shown; requests always.
TEST_F(LogFileTest, AClosedLogWindowTakesRequestsOnly) {
  ChooseFile("session.txt");
  Click("Form2.SpeedButton22");
  const size_t memoLines = Get("Form2.Memo1").Lines().size();
  tool().monitorState.LogWindowOpen = false;
  PassWriteAndEcho();
  EXPECT_EQ(files.contents, "12:34.56 Tx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 \r\n");
  EXPECT_EQ(Get("Form2.Memo1").Lines().size(), memoLines + 1);
  EXPECT_EQ(LastMemoLine(), "Tx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 ");
}

// On hold, saving goes on without the limit and without touching the memo.
TEST_F(LogFileTest, HeldViewSavesWithoutLimit) {
  ChooseFile("session.txt");
  Click("Form2.SpeedButton22");
  Click("Form2.SpeedButton1");
  const size_t memoLines = Get("Form2.Memo1").Lines().size();
  link::LinkProbe::Counters(tool().link.framing).transmitted = 5000;
  PassWriteAndEcho();
  EXPECT_TRUE(tool().monitorState.LogSaving);
  EXPECT_EQ(files.contents, kPairEntry);
  EXPECT_EQ(Get("Form2.Memo1").Lines().size(), memoLines);
}

}  // namespace
}  // namespace kv8::diagnostics
