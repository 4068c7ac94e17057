#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include "link/Link.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::link {
namespace {

using platform::Duration;
using platform::Milliseconds;
using testsupport::WithCrc;

// The fast link on a line at 9600 8E1, with a peer whose answer each case scripts: what it puts on
// the line and when, counted from the moment the request has left the wire.
class FastLinkTest : public ::testing::Test, public testsupport::LinkTestBench {
 protected:
  struct Piece {
    Duration after;
    std::vector<uint8_t> bytes;
  };

  FastLinkTest() {
    link.driver.SetParity(2, 0);
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(1);
    link.pace.SetFast(true);
    character = link.pace.CharacterTime();
    line.SetPeer([this](std::span<const uint8_t> bytes, const platform::LineSettings&) {
      heard.push_back({{bytes.begin(), bytes.end()}, clock.Now()});
      if (answers.empty()) return;
      const std::vector<Piece> pieces = answers.front();
      answers.erase(answers.begin());
      for (const Piece& piece : pieces) {
        clock.ScheduleAfter(piece.after,
                            [this, bytes = piece.bytes] { line.TransmitToDevice(bytes); });
      }
    });
  }

  // The simulated drive's turnaround: the frame gap that ends the request.
  Duration Turnaround() const { return character * 35 / 10; }
  Duration Wire(uint32_t bytes) const { return character * static_cast<int64_t>(bytes); }
  // Deadline of a request of `request` bytes for a reply of `reply` bytes, from the write.
  Duration Deadline(uint32_t request, uint32_t reply) const {
    return Wire(request) + Milliseconds(100) + Wire(reply);
  }
  void AnswerWhole(std::vector<uint8_t> bytes) { answers.push_back({{Turnaround(), bytes}}); }

  CommResult Timed(const std::function<CommResult()>& call) {
    const Duration start = clock.Now();
    const CommResult result = call();
    elapsed = clock.Now() - start;
    return result;
  }

  struct Heard {
    std::vector<uint8_t> bytes;
    Duration at;  // the last byte has left the wire
  };
  std::vector<Heard> heard;
  std::vector<std::vector<Piece>> answers;
  Duration character{};
  Duration elapsed{};
};

// Input registers 0 and 1 answered with `first` and `second`.
std::vector<uint8_t> TwoRegisters(uint8_t first, uint8_t second) {
  return WithCrc({0x01, 0x04, 0x04, 0x00, first, 0x00, second});
}

TEST_F(FastLinkTest, EachReadTakesItsReplyWhenCompleteAndNeverWaitsTheFixedTime) {
  // A holding read waits 500 ms on the default link; here only the line's own time passes.
  std::vector<uint8_t> block = {0x01, 0x03, 90};
  block.resize(3 + 90, 0x07);
  AnswerWhole(WithCrc(block));
  const ReadReply holding = link.transactions.FetchHoldingRegisters(0, 45);
  EXPECT_TRUE(holding.Good());
  EXPECT_EQ(holding.Register(44), 0x0707);

  AnswerWhole(TwoRegisters(0x11, 0x22));
  EXPECT_EQ(Timed([&] { return link.transactions.ReadInputRegisters(0, 2); }), kCommOk);
  // The request waited out the frame gap after the holding reply first.
  EXPECT_EQ(elapsed, Turnaround() + Wire(8) + Turnaround() + Wire(9));
  // Every read goes back to the port's own read rule afterwards.
  EXPECT_EQ(line.DeviceTimeouts(), kPortTimeouts);
}

TEST_F(FastLinkTest, TheNextRequestStartsThreeAndAHalfCharactersAfterTheReply) {
  AnswerWhole(TwoRegisters(1, 2));
  AnswerWhole(WithCrc({0x01, 0x06, 0x00, 0x2A, 0x00, 0x00}));
  ASSERT_EQ(link.transactions.ReadInputRegisters(0, 2), kCommOk);
  const Duration replyEnd = clock.Now();
  ASSERT_EQ(link.transactions.WriteControlWord(), kCommOk);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].at - Wire(8), replyEnd + Turnaround());
}

struct PeerCase {
  const char* name;
  // The answer to ReadInputRegisters(0, 2), 9 bytes when whole.
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<int64_t> afterTenthsOfCharacter;  // when each piece starts, after the request
  CommResult result;
  bool exception;
  // How long the read took, from the write: 0 for "until the deadline".
  int64_t takenAfterTenthsOfCharacter;
};

const std::vector<uint8_t> kGood = TwoRegisters(0x12, 0x34);

const PeerCase kPeers[] = {
    {"a whole reply", {kGood}, {35}, kCommOk, false, 80 + 35 + 90},
    {"a reply in three pieces 20 ms apart",
     {{kGood.begin(), kGood.begin() + 3},
      {kGood.begin() + 3, kGood.begin() + 6},
      {kGood.begin() + 6, kGood.end()}},
     // 20 ms is 17.45 characters at 9600 8E1.
     {35, 35 + 175, 35 + 350},
     kCommOk,
     false,
     80 + 35 + 350 + 30},
    {"an exception reply, taken at its fifth byte",
     {WithCrc({0x01, 0x84, 0x02})},
     {35},
     kReplyShort + 0x84,
     true,
     80 + 35 + 50},
    {"a reply whose CRC is wrong",
     {[] {
       std::vector<uint8_t> bad = kGood;
       bad.back() ^= 0xFF;
       return bad;
     }()},
     {35},
     kBadReply,
     false,
     80 + 35 + 90},
    {"noise before the reply",
     {{0xFF, 0x00}, kGood},
     {10, 35},
     kBadReply,
     false,
     // The reply follows the noise at once; the read ends with its seventh byte.
     80 + 35 + 70},
    {"silence", {}, {}, kReplyShort, false, 0},
    {"a reply that starts past the deadline",
     {kGood},
     // 100 ms + 9 characters is 96.3 characters after the request has left the wire.
     {970},
     kReplyShort,
     false,
     0},
};

TEST_F(FastLinkTest, APeersAnswerIsJudgedAsOnTheDefaultLinkAndTheNextReadGetsItsOwnData) {
  for (const PeerCase& c : kPeers) {
    SCOPED_TRACE(c.name);
    DrainLine();
    std::vector<Piece> pieces;
    const auto& bytes = c.bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
      pieces.push_back({character * c.afterTenthsOfCharacter[i] / 10, bytes[i]});
    answers.push_back(pieces);
    const int errors = link.framing.Counters().errors;

    const CommResult result = Timed([&] { return link.transactions.ReadInputRegisters(0, 2); });

    // A short reply's code carries byte 1 of whatever is in the buffer, but for an exception.
    EXPECT_EQ(c.exception ? result : result & ~0xFF, c.result);
    EXPECT_EQ(link.framing.ExceptionReplied(), c.exception);
    if (c.takenAfterTenthsOfCharacter != 0) {
      EXPECT_EQ(elapsed, character * c.takenAfterTenthsOfCharacter / 10);
    } else {
      // The device counts whole milliseconds: the read ends within one past the deadline.
      EXPECT_GE(elapsed, Deadline(8, 9));
      EXPECT_LT(elapsed, Deadline(8, 9) + Milliseconds(1));
    }
    EXPECT_EQ(link.framing.Counters().errors, errors + (c.result == kCommOk ? 0 : 1));

    // The next read of the same shape gets its own answer, never what is left of this one.
    answers.push_back({{Turnaround(), TwoRegisters(0x56, 0x78)}});
    const ReadReply next = link.transactions.FetchInputRegisters(0, 2);
    ASSERT_TRUE(next.Good());
    EXPECT_EQ(next.Register(0), 0x56);
    EXPECT_EQ(next.Register(1), 0x78);
  }
}

}  // namespace
}  // namespace kv8::link
