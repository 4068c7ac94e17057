#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv8::sim {
namespace {

SimOptionsResult Parse(std::vector<std::string> arguments) {
  return ParseSimOptions(arguments);
}

TEST(SimOptionsTest, DefaultsAreTheStandardDrive) {
  const SimOptionsResult r = Parse({});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.node, 1);
  EXPECT_EQ(r.options.modelCode, 16);
  EXPECT_EQ(r.options.hardwareVersion, 1);
  EXPECT_EQ(r.options.softwareVersion, 0x0105);
  EXPECT_EQ(r.options.line.baudRate, 9600u);
  EXPECT_EQ(r.options.line.parity, 2);
  EXPECT_FALSE(r.options.linkPath);
  EXPECT_FALSE(r.options.log);
}

TEST(SimOptionsTest, ReadsEveryOption) {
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
  EXPECT_EQ(o.node, 5);
  EXPECT_EQ(o.modelCode, 17);
  EXPECT_EQ(o.hardwareVersion, 3);
  EXPECT_EQ(o.softwareVersion, 0x0207);
  EXPECT_EQ(o.line.baudRate, 19200u);
  EXPECT_EQ(o.line.parity, 0);
  ASSERT_EQ(o.faults.size(), 2u);
  EXPECT_EQ(o.faults[0].fault.kind, FaultKind::BadCrc);
  EXPECT_DOUBLE_EQ(o.faults[0].rate, 0.01);
  EXPECT_FALSE(o.faults[0].count);
  EXPECT_EQ(o.faults[1].fault.kind, FaultKind::Delay);
  EXPECT_EQ(o.faults[1].fault.parameter, 300u);
  EXPECT_EQ(o.faults[1].count, 2u);
  EXPECT_EQ(o.stateFile, "s.txt");
  EXPECT_TRUE(o.log);
  EXPECT_DOUBLE_EQ(o.speedFactor, 4.5);
  EXPECT_EQ(o.alarms, std::vector<uint16_t>{7});
  EXPECT_EQ(o.sensorFaults, std::vector<int>{24});
  EXPECT_EQ(o.sensorGlitches, std::vector<int>{3});
  EXPECT_EQ(o.seed, 9u);
}

TEST(SimOptionsTest, RefusesWhatItCannotUse) {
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

TEST(SimOptionsTest, FaultRulesReadTheirParameters) {
  EXPECT_EQ(ParseFaultRule("exception=2")->fault.parameter, 2u);
  EXPECT_EQ(ParseFaultRule("exception=255")->fault.parameter, 255u);
  EXPECT_EQ(ParseFaultRule("badack=#")->fault.parameter, static_cast<uint32_t>('#'));
  EXPECT_EQ(ParseFaultRule("garbage=5:x1")->count, 1u);
  EXPECT_EQ(ParseFaultRule("noack")->fault.kind, FaultKind::NoAck);
  EXPECT_FALSE(ParseFaultRule("exception=300"));
  EXPECT_FALSE(ParseFaultRule(""));
}

TEST(SimOptionsTest, BaudRateSwitchPositions) {
  EXPECT_EQ(BaudRateSwitchFor(9600), 0);
  EXPECT_EQ(BaudRateSwitchFor(19200), 1);
  EXPECT_EQ(BaudRateSwitchFor(12345), 0);
}

}  // namespace
}  // namespace kv8::sim
