/*
 * Checks that DecodeStatusBlock turns a reply's data bytes into a StatusBlock, reading each 16-bit
 * register high byte first and joining two-register values high word first. One case fills all
 * sixteen registers; the other gives too few bytes, and there the registers without data read as
 * zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "drive/StatusBlock.h"

namespace kv8::drive {
namespace {

TEST(StatusBlockTest, DecodesEveryRegisterHighByteFirst) {
  // Position bytes FF FE 79 60 join to 0xFFFE7960, which as a signed 32-bit value is -100000;
  // register 7 splits into two signed bytes, 0xFF giving -1 and 0x19 giving 25.
  const std::vector<uint8_t> data = {
      0x88, 0x01,              // 0 alarm word
      0x11, 0x45,              // 1 status word
      0xFF, 0xFE, 0x79, 0x60,  // 2-3 position -100000
      0xF4, 0x48,              // 4 speed -3000
      0x00, 0x01, 0x86, 0xA0,  // 5-6 position error 100000
      0xFF, 0x19,              // 7 motor -1 °C, electronics 25 °C
      0x00, 0x02, 0x00, 0x06,  // 8-9 parameter error word
      0x1B, 0xBC,              // 10 voltage 7100 mV
      0x01, 0x90,              // 11 current 400 mA
      0xAB, 0x06,              // 12 Hall: low byte only
      0x05, 0x11,              // 13 duty 1297
      0x00, 0x0A,              // 14 baud-rate switch
      0x00, 0x01,              // 15 node-id switch
  };
  const StatusBlock block = DecodeStatusBlock(data);
  EXPECT_EQ(block.StatusWord, 0x1145);
  EXPECT_EQ(block.ParameterErrorWord, 0x00020006U);
  const OperatingBlock& v = block.values;
  EXPECT_EQ(v.AlarmWord, 0x8801);
  EXPECT_EQ(v.ActualPosition, -100000);
  EXPECT_EQ(v.ActualSpeed, -3000);
  EXPECT_EQ(v.PositionError, 100000);
  EXPECT_EQ(v.MotorTemperature, -1);
  EXPECT_EQ(v.ElectronicsTemperature, 25);
  EXPECT_EQ(v.MotorVoltage, 7100);
  EXPECT_EQ(v.MotorCurrent, 400);
  EXPECT_EQ(v.HallState, 6);
  EXPECT_EQ(v.PwmDuty, 1297);
  EXPECT_EQ(v.BaudRateSwitch, 10);
  EXPECT_EQ(v.NodeIdSwitch, 1);
}

TEST(StatusBlockTest, RegistersBeyondTheDataReadAsZero) {
  // Three bytes fill register 0 as 0x0020 but leave register 1 half-filled, and the lone 0x7F is
  // not used: StatusWord still reads zero.
  const std::array<uint8_t, 3> data = {0x00, 0x20, 0x7F};
  const StatusBlock block = DecodeStatusBlock(data);
  EXPECT_EQ(block.values.AlarmWord, 0x0020);
  EXPECT_EQ(block.StatusWord, 0);
  EXPECT_EQ(block.values.NodeIdSwitch, 0);
  EXPECT_EQ(DecodeStatusBlock({}).values.ActualPosition, 0);
}

}  // namespace
}  // namespace kv8::drive
