#include "connection/Connection.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/Application.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "ui/Windows.h"

namespace kv8::connection {
namespace {

// The connect against a line nobody answers: the port gets opened and configured, the identity
// read fails, and the port stays open with the settings the connect applied to the device.
class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() {
    Type("ComboBox1", "COM1");
    Type("Edit1", "1");
    Type("ComboBox3", "9600");
    Type("ComboBox4", "8");
    Type("ComboBox5", "even");
    Type("ComboBox6", "1");
  }

  void Type(const char* control, const std::string& text) {
    application.Get(control).SetText(text);
  }

  // Disconnect and connect again with one setting changed.
  void Reconnect(const char* control, const std::string& text) {
    connection.Button3Click();
    Type(control, text);
    connection.Button1Click();
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem serial{clock};
  platform::FakeLine& line = serial.AddLine("COM1");
  forms::Application application{ui::DeclareWindows};
  link::Link link{serial, clock};
  ConnectionState state;
  language::Language language;
  Connection connection{application, link, state, language};
};

TEST_F(ConnectionTest, PanelSettingsReachTheDevice) {
  Type("ComboBox3", "19200");
  Type("ComboBox4", "7");
  Type("ComboBox5", "odd");
  connection.Button1Click();
  ASSERT_TRUE(line.IsOpen());
  EXPECT_EQ(line.DeviceSettings().baudRate, 19200u);
  EXPECT_EQ(line.DeviceSettings().byteSize, 7);
  EXPECT_EQ(line.DeviceSettings().parity, 1);
  EXPECT_EQ(link.transactions.Connected(), 1);
  EXPECT_EQ(state.NodePresent, 0);
}

TEST_F(ConnectionTest, StopBitValuesMapToTheirCodesAndOthersLeaveTheDeviceAlone) {
  struct Case {
    const char* text;
    uint8_t deviceCode;
  };
  // One and a half stop bits (code 1) is never asked for; a value other than 1 or 2 keeps what
  // the device had from the connect before.
  const Case cases[] = {{"2", 2}, {"1", 0}, {"2", 2}, {"3", 2}, {"0", 2}, {"1", 0}, {"-1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reconnect("ComboBox6", c.text);
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(line.DeviceSettings().stopBits, c.deviceCode);
  }
}

TEST_F(ConnectionTest, ParityIsTakenByItsExactText) {
  struct Case {
    const char* text;
    uint8_t code;
  };
  // Anything but the three texts keeps the code taken before.
  const Case cases[] = {{"no", 0},  {"odd", 1},  {"", 1},   {"even", 2},
                        {"Odd", 2}, {"none", 2}, {"no", 0}, {"even ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reconnect("ComboBox5", c.text);
    EXPECT_EQ(state.parityCode, c.code);
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(line.DeviceSettings().parity, c.code);
  }
}

TEST_F(ConnectionTest, RefusedSettingClosesThePortButLeavesTheButtonsAsTheOpenSwitchedThem) {
  line.RefuseSetting(platform::FakeLine::Setting::StopBits, true);
  Type("ComboBox6", "2");
  connection.Button1Click();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(link.driver.Record(0)->open, 0);
  EXPECT_EQ(link.transactions.Connected(), 0);
  EXPECT_FALSE(application.Get("Button1").Visible());
  EXPECT_TRUE(application.Get("Button3").Visible());
  EXPECT_FALSE(application.Get("GroupBox1").Enabled());

  // A stop-bit value the connect does not apply cannot be refused.
  Reconnect("ComboBox6", "3");
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(link.transactions.Connected(), 1);
}

}  // namespace
}  // namespace kv8::connection
