// Several simulated drives on one line, as kv8-sim serves them.

#include "sim/DriveBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SimFrames.h"
#include "sim/SlaveCrc.h"

namespace kv8::sim {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Request;
using testing::WithCrc;

// 11 bits at 9600 baud take 11 / 9600 s, about 1146 µs, the unit Duration counts in.
constexpr platform::Duration kCharacter{1146};  // 11 bits at 9600 baud

// A drive model and its responder set to one node. The responder is built from the model, so the
// model must stay declared first to be built first.
struct Station {
  Station(uint8_t node, uint16_t software)
      : model(DriveSetup{.identity = {16, 1, software}, .nodeIdSwitch = node}), responder(model) {
    responder.SetNode(node);
  }
  DriveModel model;
  DriveResponder responder;
};

class DriveBusTest : public ::testing::Test {
 protected:
  Station& Add(uint8_t node, uint16_t software) {
    // Stations are held by pointer, so each one keeps its address as the vector grows.
    stations_.push_back(std::make_unique<Station>(node, software));
    bus_.Attach(stations_.back()->model, stations_.back()->responder);
    return *stations_.back();
  }

  // Puts a frame on the bus with one-character timing. Returns the bytes that come back on the
  // line, or nothing when no drive answers.
  std::optional<Bytes> Send(const Bytes& frame) {
    auto answer = bus_.OnFrame(ReceivedFrame{frame, false}, nullptr, kCharacter);
    if (!answer) return std::nullopt;
    return answer->bytes;
  }

  std::vector<std::unique_ptr<Station>> stations_;
  DriveBus bus_;
};

TEST_F(DriveBusTest, OnlyTheAddressedDriveAnswers) {
  Add(3, 0x0103);
  Add(5, 0x0105);
  // Each reply carries the addressed drive's own software word, 0x0105 for node 5, so a reply from
  // the wrong drive would show.
  EXPECT_EQ(Send(Request(5, 0x04, 16, 1)), WithCrc({0x05, 0x04, 0x02, 0x01, 0x05}));
  EXPECT_EQ(Send(Request(3, 0x04, 16, 1)), WithCrc({0x03, 0x04, 0x02, 0x01, 0x03}));
  // No drive has node 4, so the line stays silent.
  EXPECT_FALSE(Send(Request(4, 0x04, 16, 1)));
  // A write reaches only its node.
  EXPECT_TRUE(Send(Request(5, 0x06, 1, 77)));
  EXPECT_EQ(stations_[1]->model.Holding(1), 77);
  EXPECT_NE(stations_[0]->model.Holding(1), 77);
}

TEST_F(DriveBusTest, ABroadcastWriteReachesEveryDriveAndNobodyAnswers) {
  Add(3, 0x0103);
  Add(5, 0x0105);
  // Node 0 is the broadcast address: every drive applies the write and none replies, even to the
  // read that follows.
  EXPECT_FALSE(Send(Request(0, 0x06, 1, 42)));
  EXPECT_EQ(stations_[0]->model.Holding(1), 42);
  EXPECT_EQ(stations_[1]->model.Holding(1), 42);
  EXPECT_FALSE(Send(Request(0, 0x04, 16, 1)));
}

TEST_F(DriveBusTest, TwoDrivesAtOneAddressGarbleTheirReply) {
  Add(5, 0x0105);
  Add(5, 0x0105);  // the same identity: only the overlap tells them apart
  const std::optional<Bytes> reply = Send(Request(5, 0x04, 16, 1));
  ASSERT_TRUE(reply);
  const Bytes clean = WithCrc({0x05, 0x04, 0x02, 0x01, 0x05});
  // The second reply starts one character after the first, so the merged line is one byte longer
  // and its CRC no longer checks.
  EXPECT_EQ(reply->size(), clean.size() + 1);
  EXPECT_FALSE(HasValidSlaveCrc(*reply));
  // Both carried out the write they shared.
  EXPECT_TRUE(Send(Request(5, 0x06, 1, 9)));
  EXPECT_EQ(stations_[0]->model.Holding(1), 9);
  EXPECT_EQ(stations_[1]->model.Holding(1), 9);
}

TEST(MergeOnLineTest, LaterRepliesStartOneCharacterLaterAndZeroBitsWin) {
  struct Case {
    std::vector<Transmission> sent;
    Bytes line;
  };
  const std::vector<Case> cases = {
      {{{platform::Duration{0}, {0x12, 0x34}}}, {0x12, 0x34}},
      {{{platform::Duration{0}, {0xF0, 0xFF}}, {platform::Duration{0}, {0x0F, 0x3C}}},
       {0xF0, 0x0F, 0x3C}},
      {{{platform::Duration{0}, {0xAA}}, {kCharacter * 2, {0x55}}}, {0xAA, 0xFF, 0xFF, 0x55}},
  };
  for (const Case& c : cases) {
    // Bytes that overlap on the line are ANDed, and an idle character reads 0xFF. For example,
    // 0xFF over 0x0F gives 0x0F, and 0x55 sent two characters late lands at position 3 after two
    // idle 0xFF bytes.
    EXPECT_EQ(MergeOnLine(c.sent, kCharacter).bytes, c.line);
  }
}

}  // namespace
}  // namespace kv8::sim
