#include "tools/StatusReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kv8::tools {
namespace {

std::vector<uint8_t> Data(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> data;
  for (uint16_t word : words) {
    data.push_back(static_cast<uint8_t>(word >> 8));
    data.push_back(static_cast<uint8_t>(word));
  }
  return data;
}

TEST(StatusReportTest, NamesEveryValueOfTheDecodedBlockByTheRegisterMap) {
  const std::vector<uint8_t> data = Data({
      0x0041,  // alarms: parameter not valid, emergency
      0x0124,  // status: drive enabled, alarm, target reached
      0xFFFF,
      0xFB50,  // position -1200
      0xFF9C,  // speed -100
      0x0000,
      0x0003,  // position error 3
      0xF51E,  // motor -11 degC, electronics 30 degC
      0x0000,
      0x0042,  // parameter errors: DistancePerRev (bit 1), JogSpeed (bit 6)
      24000,
      1500,
      0x0305,
      1000,
      2,
      1,
  });
  std::ostringstream out;
  PrintStatusBlock(drive::DecodeStatusBlock(data), out);
  const std::string text = out.str();
  for (const char* line : {
           "AlarmWord = 0x0041 ParameterNotValid Emergency\n",
           "StatusWord = 0x0124 DriveEnabled Alarm TargetReached\n",
           "ActualPosition = -1200\n",
           "ActualSpeed = -100\n",
           "PositionError = 3\n",
           "MotorTemperature/ElectronicsTemperature = -11 / 30\n",
           "ParameterErrorWord = 0x00000042 DistancePerRev JogSpeed\n",
           "MotorVoltage = 24000\n",
           "HallState = 5\n",
           "NodeIdSwitch = 1\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "in:\n" << text;
  }
  // Registers 16 and 17 lie outside the block.
  EXPECT_EQ(text.find("SoftwareVersion"), std::string::npos) << text;
}

}  // namespace
}  // namespace kv8::tools
