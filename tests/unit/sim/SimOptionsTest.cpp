/*
 * Checks ParseSimOptions, which turns command-line words into SimOptions or an error text.
 * SimOptions holds the line settings, a list of drives, the link path, the log switch and the
 * seed. The first --node sets the first drive's address, and each later --node starts a new drive.
 * --collide adds a drive at an address already served. Drive options go to the current drive, and
 * line options apply wherever they stand. ParseFaultRule reads a single --fault text.
 * BaudRateSwitchFor maps a baud rate to a switch position.
 */
#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv8::sim {
namespace {

// Takes the list by value so tests can pass braced word lists directly.
SimOptionsResult Parse(std::vector<std::string> arguments) {
  return ParseSimOptions(arguments);
}

TEST(SimOptionsTest, DefaultsAreTheStandardDrive) {
  // With no words, there is one drive at node 1 with model 16, hardware 1 and software 0x0105, on
  // a 9600-baud line with parity 2, no link and no log.
  const SimOptionsResult r = Parse({});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.drives[0].node, 1);
  EXPECT_EQ(r.options.drives[0].modelCode, 16);
  EXPECT_EQ(r.options.drives[0].hardwareVersion, 1);
  EXPECT_EQ(r.options.drives[0].softwareVersion, 0x0105);
  EXPECT_EQ(r.options.line.baudRate, 9600u);
  EXPECT_EQ(r.options.line.parity, 2);
  EXPECT_FALSE(r.options.linkPath);
  EXPECT_FALSE(r.options.log);
}

TEST(SimOptionsTest, ReadsEveryOption) {
  // --node=5 shows the joined form next to separated ones. 0x11 is read as hexadecimal, 17. "2.7"
  // becomes 0x0207, major version in the high byte and minor in the low byte. Parity none becomes
  // 0. "badcrc:0.01" sets a rate and no count. "delay=300:x2" sets parameter 300 and count 2.
  const SimOptionsResult r = Parse({"--link",
                                    "/tmp/x",
                                    "--node=5",
                                    "--model",
                                    "0x11",
                                    "--hw",
                                    "3",
                                    "--sw",
                                    "2.7",
                                    "--baud",
                                    "19200",
                                    "--parity",
                                    "none",
                                    "--fault",
                                    "badcrc:0.01",
                                    "--fault",
                                    "delay=300:x2",
                                    "--state",
                                    "s.txt",
                                    "--log",
                                    "--speed-factor",
                                    "4.5",
                                    "--alarm",
                                    "7",
                                    "--sensor-fault",
                                    "24",
                                    "--sensor-glitch",
                                    "3",
                                    "--seed",
                                    "9"});
  ASSERT_EQ(r.error, "");
  const SimOptions& o = r.options;
  EXPECT_EQ(o.linkPath, "/tmp/x");
  EXPECT_EQ(o.drives[0].node, 5);
  EXPECT_EQ(o.drives[0].modelCode, 17);
  EXPECT_EQ(o.drives[0].hardwareVersion, 3);
  EXPECT_EQ(o.drives[0].softwareVersion, 0x0207);
  EXPECT_EQ(o.line.baudRate, 19200u);
  EXPECT_EQ(o.line.parity, 0);
  ASSERT_EQ(o.drives[0].faults.size(), 2u);
  EXPECT_EQ(o.drives[0].faults[0].fault.kind, FaultKind::BadCrc);
  EXPECT_DOUBLE_EQ(o.drives[0].faults[0].rate, 0.01);
  EXPECT_FALSE(o.drives[0].faults[0].count);
  EXPECT_EQ(o.drives[0].faults[1].fault.kind, FaultKind::Delay);
  EXPECT_EQ(o.drives[0].faults[1].fault.parameter, 300u);
  EXPECT_EQ(o.drives[0].faults[1].count, 2u);
  EXPECT_EQ(o.drives[0].stateFile, "s.txt");
  EXPECT_TRUE(o.log);
  EXPECT_DOUBLE_EQ(o.drives[0].speedFactor, 4.5);
  EXPECT_EQ(o.drives[0].alarms, std::vector<uint16_t>{7});
  EXPECT_EQ(o.drives[0].sensorFaults, std::vector<int>{24});
  EXPECT_EQ(o.drives[0].sensorGlitches, std::vector<int>{3});
  EXPECT_EQ(o.seed, 9u);
}

TEST(SimOptionsTest, RefusesWhatItCannotUse) {
  // Each of these is refused. Node 0 and 248 are outside the Modbus addresses 1..247. Also
  // refused: a missing value, model 256, hardware 16, software minor 256, an unknown baud rate,
  // parity or fault, a rate of 2, a count of x0, a non-numeric or out-of-range fault parameter, a
  // speed factor of 0 or nan, alarm 16, sensor 0 or 25, an empty link, an unknown option and a
  // bare word.
  const std::vector<std::vector<std::string>> bad = {
      {"--node", "0"},
      {"--node", "248"},
      {"--node"},
      {"--model", "256"},
      {"--hw", "16"},
      {"--sw", "1.256"},
      {"--sw", "x"},
      {"--baud", "12"},
      {"--parity", "mark"},
      {"--fault", "lightning"},
      {"--fault", "badcrc:2"},
      {"--fault", "silent:x0"},
      {"--fault", "delay=abc"},
      {"--fault", "exception=0"},
      {"--fault", "exception=256"},
      {"--speed-factor", "0"},
      {"--speed-factor", "nan"},
      {"--alarm", "16"},
      {"--sensor-fault", "0"},
      {"--sensor-glitch", "25"},
      {"--link", ""},
      {"--bogus"},
      {"stray"},
  };
  for (const auto& arguments : bad) {
    EXPECT_NE(Parse(arguments).error, "") << arguments.front();
  }
}

// Each --node after the first starts a drive; the drive options that follow are its own, the
// line's options stay the line's wherever they stand.
TEST(SimOptionsTest, SeveralDrivesOnOneLine) {
  // The expected address, collision mark, model code and fault count for one drive.
  struct Drive {
    int node;
    bool collides;
    int model;
    size_t faults;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::vector<Drive> drives;
  };
  // Options before the first --node still belong to the first drive. After a second --node,
  // --model and --fault go to the new drive. --baud between drives changes the line, not a drive.
  // --collide 5 adds a marked second drive at 5, and options after it go to that drive.
  const std::vector<Case> cases = {
      {{}, {{1, false, 16, 0}}},
      {{"--model", "17", "--node", "5"}, {{5, false, 17, 0}}},
      {{"--node", "5", "--model", "17"}, {{5, false, 17, 0}}},
      {{"--node", "3", "--node", "5", "--model", "17", "--fault", "silent"},
       {{3, false, 16, 0}, {5, false, 17, 1}}},
      {{"--model", "18", "--node", "3", "--baud", "19200", "--node", "5"},
       {{3, false, 18, 0}, {5, false, 16, 0}}},
      {{"--node", "3", "--node", "5", "--collide", "5", "--sw", "2.0"},
       {{3, false, 16, 0}, {5, false, 16, 0}, {5, true, 16, 0}}},
      {{"--collide", "1"}, {{1, false, 16, 0}, {1, true, 16, 0}}},
  };
  for (const Case& c : cases) {
    const SimOptionsResult r = Parse(c.arguments);
    ASSERT_EQ(r.error, "") << ::testing::PrintToString(c.arguments);
    ASSERT_EQ(r.options.drives.size(), c.drives.size()) << ::testing::PrintToString(c.arguments);
    for (size_t i = 0; i < c.drives.size(); ++i) {
      const DriveOptions& drive = r.options.drives[i];
      EXPECT_EQ(drive.node, c.drives[i].node) << i;
      EXPECT_EQ(drive.collides, c.drives[i].collides) << i;
      EXPECT_EQ(drive.modelCode, c.drives[i].model) << i;
      EXPECT_EQ(drive.faults.size(), c.drives[i].faults) << i;
    }
  }
  // The baud rate given between two drives still sets the line.
  EXPECT_EQ(Parse({"--node", "3", "--baud", "19200", "--node", "5"}).options.line.baudRate, 19200u);
  // The software version after --collide lands on the colliding drive, index 1, and leaves the
  // first drive unchanged.
  EXPECT_EQ(
      Parse({"--node", "3", "--collide", "3", "--sw", "2.0"}).options.drives[1].softwareVersion,
      0x0200);
}

TEST(SimOptionsTest, RefusesAnAddressServedTwiceOrACollisionWithNobody) {
  // Refused: an address given twice, a collision with address 4 that no drive serves, a collision
  // with 0, and --collide with no value.
  const std::vector<std::vector<std::string>> bad = {
      {"--node", "3", "--node", "3"},
      {"--node", "3", "--node", "5", "--node", "3"},
      {"--node", "3", "--collide", "4"},
      {"--collide", "0"},
      {"--collide"},
  };
  for (const auto& arguments : bad) {
    EXPECT_NE(Parse(arguments).error, "") << ::testing::PrintToString(arguments);
  }
}

TEST(SimOptionsTest, FaultRulesReadTheirParameters) {
  // Exception codes 2 and 255 are accepted. badack takes a character as its parameter.
  // garbage=5:x1 gives a count of 1. noack needs no parameter. A code of 300 and an empty text
  // give no rule.
  EXPECT_EQ(ParseFaultRule("exception=2")->fault.parameter, 2u);
  EXPECT_EQ(ParseFaultRule("exception=255")->fault.parameter, 255u);
  EXPECT_EQ(ParseFaultRule("badack=#")->fault.parameter, static_cast<uint32_t>('#'));
  EXPECT_EQ(ParseFaultRule("garbage=5:x1")->count, 1u);
  EXPECT_EQ(ParseFaultRule("noack")->fault.kind, FaultKind::NoAck);
  EXPECT_FALSE(ParseFaultRule("exception=300"));
  EXPECT_FALSE(ParseFaultRule(""));
}

// 9600 maps to position 0 and 19200 to position 1. A rate with no position falls back to 0.
TEST(SimOptionsTest, BaudRateSwitchPositions) {
  EXPECT_EQ(BaudRateSwitchFor(9600), 0);
  EXPECT_EQ(BaudRateSwitchFor(19200), 1);
  EXPECT_EQ(BaudRateSwitchFor(12345), 0);
}

}  // namespace
}  // namespace kv8::sim
