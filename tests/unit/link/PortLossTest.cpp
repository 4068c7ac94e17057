// A port that goes away under the link: the record is closed and marked lost instead of staying
// "open" on a dead handle, and the next open clears the mark.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "unit/link/LinkTestBench.h"

namespace kv8::link {
namespace {

using platform::Milliseconds;
using testsupport::WithCrc;

struct LossCase {
  std::string_view what;
  // Done to the line and the peer before the exchange.
  std::function<void(testsupport::LinkTestBench&)> before;
  // The exchange's send and receive results.
  CommResult sent;
  CommResult received;
  size_t framesHeard;
};

class PortLossTest : public ::testing::TestWithParam<LossCase>,
                     public testsupport::LinkTestBench {};

TEST_P(PortLossTest, TheRecordEndsClosedAndLostAndReopensClean) {
  const LossCase& c = GetParam();
  c.before(*this);
  EXPECT_EQ(link.framing.SendRequest(1, 4, 16, 2, 0), c.sent);
  clock.Sleep(Milliseconds(100));
  EXPECT_EQ(link.framing.ReceiveReply(0, 9), c.received);
  EXPECT_EQ(peer.heard.size(), c.framesHeard);
  EXPECT_EQ(Port().open, 0);
  EXPECT_EQ(Port().lost, 1);
  EXPECT_EQ(Port().handle, nullptr);

  // Whatever failed, the port comes back when it can be opened again.
  peer.onHeard = nullptr;
  line.RefuseOpen(false);
  line.Replug();
  EXPECT_EQ(link.driver.OpenPort(0), kCommOk);
  EXPECT_EQ(Port().lost, 0);
  peer.Answer(WithCrc({1, 4, 4, 1, 5, 0x10, 1}));
  EXPECT_EQ(link.framing.SendRequest(1, 4, 16, 2, 0), kCommOk);
  clock.Sleep(Milliseconds(100));
  EXPECT_EQ(link.framing.ReceiveReply(0, 9), kCommOk);
}

const LossCase kLossCases[] = {
    // The adapter is pulled between two exchanges: nothing reaches the line.
    {"UnpluggedBeforeTheRequest", [](auto& b) { b.line.Unplug(); }, kWriteFailed, kReadCallFailed,
     0},
    // The adapter is pulled while the reply is awaited.
    {"UnpluggedWhileAwaitingTheReply", [](auto& b) { b.peer.onHeard = [&b] { b.line.Unplug(); }; },
     kCommOk, kReadCallFailed, 1},
    // A bad reply closes the port, and the port cannot be opened again.
    {"ReopenAfterABadReplyFails",
     [](auto& b) {
       b.peer.Answer({1, 4, 4, 1, 5, 0x10, 1, 0, 0});
       b.line.RefuseOpen(true);
     },
     kCommOk, kBadReply, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortLossTest, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kv8::link
