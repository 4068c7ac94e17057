#include "drive/ParameterWrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unit/drive/DriveAnswers.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::drive {
namespace {

using link::testsupport::WithCrc;
using testsupport::Answer;
using testsupport::kAnswers;
using Bytes = std::vector<uint8_t>;
using Refusal = ParameterWriteResult::Refusal;

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

const ParameterRow& Row(std::string_view name) {
  const ParameterRow* row = FindParameterByName(name);
  if (row == nullptr) throw std::invalid_argument(std::string(name));
  return *row;
}

// The drive's echo of a write: FC 06 repeats the request, FC 16 its first six bytes.
Bytes Echo(const Bytes& request) {
  if (request[1] == 0x06) return request;
  return WithCrc(Bytes(request.begin(), request.begin() + 6));
}

class ParameterWriteTest : public ::testing::Test, public link::testsupport::LinkTestBench {
 protected:
  ParameterWriteTest() {
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(1);
    link.transactions.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
      mirrored.emplace_back(reg, value);
    };
  }

  std::vector<Bytes> Heard() const {
    std::vector<Bytes> frames;
    for (const auto& heard : peer.heard)
      frames.push_back(heard.bytes);
    return frames;
  }

  std::vector<std::pair<int32_t, int32_t>> mirrored;  // what the link told the mirror
};

// Every kind of write, at the edges of what its register holds: the frames, in order, and the
// mirror told the value exactly as given.
TEST_F(ParameterWriteTest, EachParameterGoesOutAsItsOwnFrames) {
  struct Case {
    std::string_view name;
    int32_t value;
    std::vector<Bytes> frames;  // without their CRC
  };
  const Case kCases[] = {
      {"JogSpeed", 1500, {{0x01, 0x06, 0x00, 0x0D, 0x05, 0xDC}}},
      {"DistancePerRev", 65535, {{0x01, 0x06, 0x00, 0x00, 0xFF, 0xFF}}},
      // Below the drive's minimum of 1: the drive judges it, the tool sends it as typed.
      {"JogStepLength", 0, {{0x01, 0x06, 0x00, 0x14, 0x00, 0x00}}},
      {"CountDirection", 1, {{0x01, 0x06, 0x00, 0x0F, 0x00, 0x01}}},
      {"MaxFollowingError",
       100000,
       {{0x01, 0x10, 0x00, 0x03, 0x00, 0x02, 0x04, 0x00, 0x01, 0x86, 0xA0}}},
      {"SoftLimitDeltaNeg",
       kInt32Min,
       {{0x01, 0x10, 0x00, 0x0B, 0x00, 0x02, 0x04, 0x80, 0x00, 0x00, 0x00}}},
      {"Preset",
       -2,
       {{0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFE},
        {0x01, 0x06, 0x00, 0x2A, 0x08, 0x00},  // control word: PresetLoad set
        {0x01, 0x06, 0x00, 0x2A, 0x00, 0x00}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> expected;
    for (const Bytes& frame : c.frames) {
      expected.push_back(WithCrc(frame));
      peer.Answer(Echo(expected.back()));
    }
    peer.heard.clear();
    mirrored.clear();
    const ParameterWriteResult result = WriteParameter(link.transactions, Row(c.name), c.value);
    EXPECT_TRUE(result.Good());
    EXPECT_EQ(Heard(), expected);
    EXPECT_EQ(mirrored, (std::vector<std::pair<int32_t, int32_t>>{{Row(c.name).reg, c.value}}));
    DrainLine();
  }
}

// A write the drive did not confirm comes back as a failure; the preset's pulse goes all the
// same, as the technician asked for it.
TEST_F(ParameterWriteTest, AnUnconfirmedWriteIsAFailure) {
  for (const std::string_view name : {"JogSpeed", "Preset"}) {
    for (const Answer& answer : kAnswers) {
      SCOPED_TRACE(testing::Message() << name << ", " << answer.name);
      const Bytes request =
          name == "JogSpeed"
              ? WithCrc({0x01, 0x06, 0x00, 0x0D, 0x00, 0x07})
              : WithCrc({0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x07});
      testsupport::Script(peer, answer.reply(Echo(request)));
      const size_t framesExpected = name == "Preset" ? 3 : 1;
      if (name == "Preset") {
        peer.Answer(WithCrc({0x01, 0x06, 0x00, 0x2A, 0x08, 0x00}));
        peer.Answer(WithCrc({0x01, 0x06, 0x00, 0x2A, 0x00, 0x00}));
      }
      peer.heard.clear();
      const ParameterWriteResult result = WriteParameter(link.transactions, Row(name), 7);
      EXPECT_FALSE(result.Refused());
      EXPECT_EQ(result.result == link::kCommOk, answer.good);
      ASSERT_EQ(peer.heard.size(), framesExpected);
      EXPECT_EQ(peer.heard[0].bytes, request);
      DrainLine();
    }
  }
}

TEST_F(ParameterWriteTest, AFailedPresetPulseFailsThePresetWrite) {
  const Bytes write = WithCrc({0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x07});
  peer.Answer(Echo(write));
  peer.StaySilent();  // PresetLoad set
  peer.Answer(Echo(WithCrc({0x01, 0x06, 0x00, 0x2A, 0x00, 0x00})));
  EXPECT_NE(WriteParameter(link.transactions, Row("Preset"), 7).result, link::kCommOk);
  EXPECT_EQ(peer.heard.size(), 3u);
}

// Refused without a frame and without a word to the mirror: a value its register cannot hold
// (it would go out wrapped), and a parameter the drive only shows.
TEST_F(ParameterWriteTest, RefusedValuesSendNothing) {
  struct Case {
    std::string_view name;
    int32_t value;
    Refusal refusal;
  };
  const Case kCases[] = {
      {"DistancePerRev", -1, Refusal::DoesNotFit},
      {"DistancePerRev", 65536, Refusal::DoesNotFit},
      {"CountDirection", 65537, Refusal::DoesNotFit},
      {"JogSpeed", kInt32Min, Refusal::DoesNotFit},
      {"PositionOffset", 5, Refusal::ReadOnly},
      {"PositionOffset", 0, Refusal::ReadOnly},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << " = " << c.value);
    const ParameterWriteResult result = WriteParameter(link.transactions, Row(c.name), c.value);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_FALSE(result.Good());
  }
  EXPECT_TRUE(peer.heard.empty());
  EXPECT_TRUE(mirrored.empty());
}

TEST(ParameterWriteWithoutConnectionTest, SendsNothing) {
  link::testsupport::LinkTestBench bench;  // its port open, never connected
  const ParameterWriteResult result = WriteParameter(bench.link.transactions, Row("Preset"), 7);
  EXPECT_FALSE(result.Refused());
  EXPECT_EQ(result.result, link::kNotConnected);
  EXPECT_TRUE(bench.peer.heard.empty());
}

}  // namespace
}  // namespace kv8::drive
