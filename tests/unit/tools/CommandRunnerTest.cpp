#include "tools/CommandRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "link/Crc16.h"
#include "platform/FakeSerial.h"
#include "tools/FailureText.h"
#include "tools/ParameterStore.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::Milliseconds;

Bytes WithCrc(Bytes frame) {
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));  // low byte first on the line
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

// kv8ctl over a fake line in virtual time; the peer answers each request with `reply(request)`.
class CommandRunnerTest : public ::testing::Test {
 protected:
  CommandRunnerTest() : system(clock), line(system.AddLine("/dev/ttyKV8")) {
    line.SetPeer([this](std::span<const uint8_t> bytes, const platform::LineSettings& settings) {
      requests.emplace_back(bytes.begin(), bytes.end());
      heardWith = settings;
      if (reply) {
        const Bytes answer = reply(requests.back());
        if (!answer.empty()) line.TransmitToDevice(answer);
      }
    });
  }

  int Run(const std::string& commandLine) {
    std::istringstream in(commandLine);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
      words.push_back(word);
    const ParsedCommandLine parsed = ParseCommandLine(words);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    if (!parsed.options) return -1;
    link::Link link(system, clock);
    return RunCommand(*parsed.options, link, clock, out, err);
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system;
  platform::FakeLine& line;
  std::function<Bytes(const Bytes&)> reply;
  std::vector<Bytes> requests;
  platform::LineSettings heardWith;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(CommandRunnerTest, ReadPrintsEachRegisterWithItsAddressAndTheResult) {
  reply = [](const Bytes&) { return WithCrc({0x01, 0x04, 0x04, 0x00, 0x11, 0xFF, 0xFE}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 read-input 7 2"), kExitSuccess);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], WithCrc({0x01, 0x04, 0x00, 0x07, 0x00, 0x02}));
  EXPECT_EQ(out.str(),
            "input 7 = 17 (0x0011)\n"
            "input 8 = 65534 (0xFFFE)\n"
            "result 0x00000000\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CommandRunnerTest, AppliesTheLineSettingsAndNodeGiven) {
  reply = [](const Bytes&) { return WithCrc({0x2C, 0x03, 0x02, 0x04, 0xD2}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 --baud 19200 --bytesize 7 --parity odd --stopbits 2 "
                "--node 44 read-holding 13 1"),
            kExitSuccess);
  EXPECT_EQ(heardWith.baudRate, 19200u);
  EXPECT_EQ(heardWith.byteSize, 7);
  EXPECT_EQ(heardWith.parity, 1);
  EXPECT_EQ(heardWith.stopBits, 2);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0][0], 44);
  EXPECT_EQ(out.str(), "holding 13 = 1234 (0x04D2)\nresult 0x00000000\n");
}

TEST_F(CommandRunnerTest, DefaultsToEvenParityAndFirstListedPort) {
  system.SetListedPorts({"/dev/ttyZ", "/dev/ttyKV8"});  // listed unsorted; ttyZ does not open
  reply = [](const Bytes&) { return WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01}); };
  EXPECT_EQ(Run("identity"), kExitSuccess);
  EXPECT_EQ(heardWith.baudRate, 9600u);
  EXPECT_EQ(heardWith.byteSize, 8);
  EXPECT_EQ(heardWith.parity, 2);
  EXPECT_EQ(heardWith.stopBits, 0);
  EXPECT_EQ(out.str(),
            "software version 1.5\n"
            "hardware version 1\n"
            "model code 16\n"
            "result 0x00000000\n");
}

// A failed reply is explained from the bytes that came, not from the result alone: with fewer
// than two bytes the result's function byte is left over from an earlier read.
struct FailedReplyCase {
  const char* name;
  Bytes answer;
  const char* result;
  const char* explanation;
};

const FailedReplyCase kFailedReplies[] = {
    {"exception2", WithCrc({0x01, 0x84, 0x02}), "result 0x00000384\n",
     "node 1 on /dev/ttyKV8: the node answered with exception 2: illegal data address\n"},
    {"unnamed_exception", WithCrc({0x01, 0x84, 0x42}), "result 0x00000384\n",
     "the node answered with exception 66\n"},
    {"exception_with_bad_crc",
     {0x01, 0x84, 0x02, 0x00, 0x00},
     "result 0x00000384\n",
     "/dev/ttyKV8: the reply had a wrong CRC or did not answer the request\n"},
    {"silence", {}, "result 0x00000300\n", "/dev/ttyKV8: no reply\n"},
    {"one_byte", {0x01}, "result 0x00000300\n", "/dev/ttyKV8: no reply\n"},
    {"cut_short",
     {0x01, 0x04, 0x20, 0x00},
     "result 0x00000304\n",
     "a reply shorter than expected\n"},
    {"foreign_function", WithCrc({0x01, 0x03, 0x04, 0x00, 0x11, 0x00, 0x22}), "result 0x00000200\n",
     "did not answer the request\n"},
};

class FailedReplyTest : public CommandRunnerTest,
                        public ::testing::WithParamInterface<FailedReplyCase> {};

TEST_P(FailedReplyTest, IsExplainedByWhatArrived) {
  const FailedReplyCase& c = GetParam();
  reply = [&c](const Bytes&) { return c.answer; };
  EXPECT_EQ(Run("--port /dev/ttyKV8 read-input 100 2"), kExitFailed);
  EXPECT_EQ(out.str(), c.result);
  EXPECT_NE(err.str().find(c.explanation), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(CommandRunner, FailedReplyTest, ::testing::ValuesIn(kFailedReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// Node 0: every drive carries the write out and none answers, so nothing is awaited; the
// request is the addressed one with address 0.
struct BroadcastCase {
  const char* name;
  const char* commandLine;
  Bytes request;
};

const BroadcastCase kBroadcasts[] = {
    {"write", "write 13 1234", WithCrc({0x00, 0x06, 0x00, 0x0D, 0x04, 0xD2})},
    {"write_long", "write-long 18 -2",
     WithCrc({0x00, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFE})},
    {"write_multiple", "write-multiple 43 1 2",
     WithCrc({0x00, 0x10, 0x00, 0x2B, 0x00, 0x02, 0x04, 0x00, 0x01, 0x00, 0x02})},
};

class BroadcastTest : public CommandRunnerTest,
                      public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(BroadcastTest, GoesToEveryDriveAndAwaitsNoAnswer) {
  const BroadcastCase& c = GetParam();
  EXPECT_EQ(Run(std::string("--port /dev/ttyKV8 --node 0 ") + c.commandLine), kExitSuccess)
      << err.str();
  EXPECT_EQ(requests, std::vector<Bytes>{c.request});
  EXPECT_EQ(out.str(), "sent to every drive (broadcast: no answer)\nresult 0x00000000\n");
  EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(CommandRunner, BroadcastTest, ::testing::ValuesIn(kBroadcasts),
                         [](const auto& info) { return std::string(info.param.name); });

// The store pulse's first write goes unanswered and its second is echoed: the failure is told
// from the first write's own reply read, never from the echo that came after it.
TEST_F(CommandRunnerTest, ABroadcastThatCouldNotBeWrittenFails) {
  line.FailWrites(true);
  EXPECT_EQ(Run("--port /dev/ttyKV8 --node 0 write 13 1234"), kExitFailed);
  EXPECT_EQ(out.str(), "result 0x01000000\n");
  EXPECT_NE(err.str().find("kv8ctl: broadcast on /dev/ttyKV8: the request could not be written\n"),
            std::string::npos)
      << err.str();
}

TEST_F(CommandRunnerTest, AStoreStepIsExplainedFromItsOwnReplyRead) {
  reply = [](const Bytes& request) -> Bytes {
    if (request[1] == 0x03) return WithCrc({0x01, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00});
    const bool storeBitSet = (request[4] & 0x02) != 0;  // control word bit 0x0200
    return storeBitSet ? Bytes{} : request;             // FC 06 echoes its request
  };
  const ParsedCommandLine parsed =
      ParseCommandLine(std::vector<std::string>{"--port", "/dev/ttyKV8", "restore", "x.toml"});
  ASSERT_TRUE(parsed.options);
  link::Link link(system, clock);
  ASSERT_EQ(OpenToolLine(*parsed.options, 9600, link, clock, err).result, link::kCommOk);
  const StoreOutcome stored = StoreParameterSet(link, clock, 0);
  EXPECT_EQ(stored.failedStep, "the store pulse");
  EXPECT_EQ(ExplainFailure(stored.result, stored.reply), "no reply");
  // From the result alone nothing better than this can honestly be said.
  EXPECT_EQ(ExplainFailure(stored.result, std::nullopt), "no complete reply");
}

TEST_F(CommandRunnerTest, MissingPortIsNamedInTheMessage) {
  EXPECT_EQ(Run("--port /dev/ttyNONE identity"), kExitFailed);
  EXPECT_EQ(out.str(), "result 0x00000002\n");
  EXPECT_NE(err.str().find("cannot open port /dev/ttyNONE"), std::string::npos) << err.str();
  EXPECT_TRUE(requests.empty());
}

TEST_F(CommandRunnerTest, RefusedSettingClosesThePortAndSendsNothing) {
  line.RefuseSetting(platform::FakeLine::Setting::Parity, true);
  EXPECT_EQ(Run("--port /dev/ttyKV8 identity"), kExitFailed);
  EXPECT_EQ(out.str(), "result 0x00001040\n");
  EXPECT_NE(err.str().find("/dev/ttyKV8 refused the line settings 9600 8E1"), std::string::npos)
      << err.str();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(requests.empty());
}

TEST_F(CommandRunnerTest, WriteLongSendsHighWordFirst) {
  reply = [](const Bytes& request) {
    return WithCrc(Bytes(request.begin(), request.begin() + 6));  // the FC 16 echo
  };
  EXPECT_EQ(Run("--port /dev/ttyKV8 write-long 18 -2"), kExitSuccess);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], WithCrc({0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04,  //
                                  0xFF, 0xFF, 0xFF, 0xFE}));
}

// The framing shows no multiple-write request to its monitor hook; the trace still shows it,
// before its echo.
TEST_F(CommandRunnerTest, TraceShowsRequestThenReplyWithTimes) {
  reply = [](const Bytes& request) { return WithCrc(Bytes(request.begin(), request.begin() + 6)); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 --trace write-multiple 43 1 2"), kExitSuccess);
  const std::string trace = err.str();
  const size_t request = trace.find("TX  01 10 00 2B 00 02 04 00 01 00 02");
  const size_t echo = trace.find("RX  01 10 00 2B 00 02");
  ASSERT_NE(request, std::string::npos) << trace;
  ASSERT_NE(echo, std::string::npos) << trace;
  EXPECT_LT(request, echo);
  // The request goes out once the line has been quiet for 20 ms, the echo is read after the
  // 100 ms wait.
  EXPECT_NE(trace.find("      20 ms  TX"), std::string::npos) << trace;
  EXPECT_NE(trace.find("     120 ms  RX"), std::string::npos) << trace;
}

TEST_F(CommandRunnerTest, TraceShowsRejectedReplyBytes) {
  reply = [](const Bytes&) { return WithCrc({0x01, 0x83, 0x02}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 --trace read-holding 0 45"), kExitFailed);
  const std::string trace = err.str();
  EXPECT_NE(trace.find("TX  01 03 00 00 00 2D"), std::string::npos) << trace;
  EXPECT_NE(trace.find("RX rejected  01 83 02"), std::string::npos) << trace;
  EXPECT_EQ(out.str(), "result 0x00000383\n");
}

// A drive that answers under another address is still heard, as in the tool's window.
TEST_F(CommandRunnerTest, AReplyFromAnotherSlaveAddressIsAccepted) {
  reply = [](const Bytes&) { return WithCrc({0x07, 0x04, 0x02, 0x12, 0x34}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 read-input 3 1"), kExitSuccess);
  EXPECT_EQ(out.str(), "input 3 = 4660 (0x1234)\nresult 0x00000000\n");
}

// What an earlier process left on its way (a late reply of the same shape) arrives after the
// port opened: it is dropped until the line has been quiet for 20 ms, never read as the answer.
TEST_F(CommandRunnerTest, BytesArrivingAfterTheOpenAreDroppedUntilTheLineIsQuiet) {
  const Bytes stale = WithCrc({0x01, 0x04, 0x02, 0x0B, 0xAD});
  clock.Schedule(Milliseconds(10), [&] { line.TransmitToDevice(stale); });
  reply = [](const Bytes&) { return WithCrc({0x01, 0x04, 0x02, 0x00, 0x2A}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 read-input 3 1"), kExitSuccess);
  EXPECT_EQ(out.str(), "input 3 = 42 (0x002A)\nresult 0x00000000\n");
}

// A silent drive may still answer after the read gave up: kv8ctl ends only when that reply can
// no longer come, so the next kv8ctl on the line never takes it for its own.
TEST_F(CommandRunnerTest, AnUnansweredRequestIsWaitedOutBeforeTheEnd) {
  EXPECT_EQ(Run("--port /dev/ttyKV8 read-input 100 2"), kExitFailed);
  // Quiet line, wait, the read of 9 bytes, and that read time again.
  EXPECT_EQ(clock.Now(), Milliseconds(20 + 100 + 259 + 259));
}

// With --fast the reply is taken when its last byte is in: the request leaves at 20 ms, takes
// 9.2 ms on the wire at 9600 8E1, and the 7-byte reply 8.0 ms more; no fixed wait.
TEST_F(CommandRunnerTest, FastTraceShowsTheReplyTakenWhenComplete) {
  reply = [](const Bytes&) { return WithCrc({0x01, 0x04, 0x02, 0x00, 0x2A}); };
  EXPECT_EQ(Run("--port /dev/ttyKV8 --fast --trace read-input 3 1"), kExitSuccess);
  const std::string trace = err.str();
  EXPECT_NE(trace.find("      20 ms  TX  01 04 00 03 00 01"), std::string::npos) << trace;
  EXPECT_NE(trace.find("      37 ms  RX  01 04 02 00 2A"), std::string::npos) << trace;
  EXPECT_EQ(out.str(), "input 3 = 42 (0x002A)\nresult 0x00000000\n");
}

// The fast link ends an unanswered read at its deadline, and kv8ctl still waits out that reply's
// read time before it ends, as without it.
TEST_F(CommandRunnerTest, FastUnansweredRequestIsWaitedOutBeforeTheEnd) {
  EXPECT_EQ(Run("--port /dev/ttyKV8 --fast read-input 100 2"), kExitFailed);
  // Quiet line; the deadline: the request's and the reply's wire time (17 characters of 11 bits
  // at 9600 baud, 19.5 ms) and 100 ms, read in whole milliseconds; then the read time of 9 bytes
  // again.
  EXPECT_EQ(clock.Now(), Milliseconds(20 + 120 + 259));
}

}  // namespace
}  // namespace kv8::tools
