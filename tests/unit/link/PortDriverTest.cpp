/*
 * Tests PortDriver's table of serial ports against a fake serial system on a virtual clock:
 * opening, closing and renaming ports, changing the four line settings, raw writes, acknowledge
 * reads, port selection and port listing. Results are CommResult flags that combine, so one
 * failure reports every step that failed with it. Each test checks both that value and what the
 * fake line saw. The fixture adds one fake line, COM1, and names port 0 after it without opening
 * it.
 */
#include "link/PortDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FakeSerial.h"

namespace kv8::link {
namespace {

using platform::FakeLine;
using platform::LineSettings;
using platform::Milliseconds;

class PortDriverTest : public ::testing::Test {
 protected:
  // The members are declared as clock, system, line, driver, so each is built after what it is
  // constructed from.
  PortDriverTest() : line(system.AddLine("COM1")), driver(system) { driver.SetPortName("COM1", 0); }

  const PortRecord& Port() { return *driver.Record(0); }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  FakeLine& line;
  PortDriver driver;
};

TEST_F(PortDriverTest, OpenClearsFlowControlAndModemLinesButKeepsTheLineSettings) {
  {
    // What another program left on the device.
    auto device = system.Open("COM1");
    ASSERT_NE(device, nullptr);
    LineSettings left;
    left.baudRate = 4800;
    left.byteSize = 7;
    left.parity = 1;
    left.stopBits = 2;
    left.binary = false;
    left.parityCheck = left.outxCtsFlow = left.outxDsrFlow = left.dsrSensitivity = true;
    left.txContinueOnXoff = left.outX = left.inX = left.errorChar = true;
    left.nullStrip = left.abortOnError = true;
    left.dtrControl = platform::ModemLineControl::Enable;
    left.rtsControl = platform::ModemLineControl::Handshake;
    ASSERT_TRUE(device->SetLineSettings(left));
    ASSERT_TRUE(device->Close());
  }

  // The device still carries the other program's settings; opening must clear every flow-control,
  // modem-line and flag setting, keep the baud rate, data bits, parity and stop bits, and store
  // the same values in the port's record.
  EXPECT_EQ(driver.OpenPort(0), kCommOk);

  LineSettings expected;
  expected.length = 28;
  expected.baudRate = 4800;
  expected.byteSize = 7;
  expected.parity = 1;
  expected.stopBits = 2;
  EXPECT_EQ(line.DeviceSettings(), expected);
  EXPECT_EQ(Port().lineSettings, expected);
  EXPECT_EQ(line.DeviceTimeouts(), (platform::Timeouts{15, 1, 250, 1, 250}));
  EXPECT_EQ(Port().open, 1);
  EXPECT_EQ(Port().devicePath, "COM1");
  EXPECT_TRUE(line.IsOpen());
}

TEST_F(PortDriverTest, OpeningAnOpenPortReturnsOneAndTouchesNothing) {
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  const platform::SerialDevice* handle = Port().handle.get();
  const LineSettings settings = Port().lineSettings;

  // A second open keeps the same handle and settings and never reopens the device, so its open
  // count stays 1.
  EXPECT_EQ(driver.OpenPort(0), kPortAlreadyOpen);
  EXPECT_EQ(Port().handle.get(), handle);
  EXPECT_EQ(Port().lineSettings, settings);
  EXPECT_EQ(Port().open, 1);
  EXPECT_EQ(line.OpenCount(), 1);
}

TEST_F(PortDriverTest, FailedOpenLeavesThePortClosed) {
  struct Case {
    const char* name;
    std::string portName;
    bool refuseOpen;
  };
  const Case cases[] = {
      {"name the system does not have", "COM9", false},
      {"empty name", "", false},
      {"device refuses the open (in use)", "COM1", true},
  };
  // All three cases use port 0; refuseOpen matters only for COM1, the one line that exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.RefuseOpen(c.refuseOpen);
    driver.SetPortName(c.portName, 0);
    EXPECT_EQ(driver.OpenPort(0), kOpenFailed);
    EXPECT_EQ(Port().open, 0);
    EXPECT_EQ(Port().handle, nullptr);
    EXPECT_FALSE(line.IsOpen());
  }
}

TEST_F(PortDriverTest, PortNamesLongerThanFiveCharactersOpen) {
  const std::string name = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  FakeLine& usb = system.AddLine(name);
  // Slot 3, with a name far longer than COMn, opens and records the full path.
  EXPECT_EQ(driver.SetPortName(name, 3), kCommOk);
  EXPECT_EQ(driver.OpenPort(3), kCommOk);
  EXPECT_TRUE(usb.IsOpen());
  EXPECT_EQ(driver.Record(3)->devicePath, name);
}

// One of the four line settings: how to change it on port 0, which fake setting to refuse, the bit
// that names it in a failed result, and how to tell whether it reached the device.
struct SettingCase {
  const char* name;
  std::function<CommResult(PortDriver&)> change;
  FakeLine::Setting setting;
  CommResult ownBit;
  std::function<bool(const LineSettings&)> applied;
};

const SettingCase kSettingCases[] = {
    {"baud rate", [](PortDriver& d) { return d.SetBaudRate(19200, 0); },
     FakeLine::Setting::BaudRate, 0x100, [](const LineSettings& s) { return s.baudRate == 19200; }},
    {"data bits", [](PortDriver& d) { return d.SetByteSize(7, 0); }, FakeLine::Setting::ByteSize,
     0x800, [](const LineSettings& s) { return s.byteSize == 7; }},
    {"parity", [](PortDriver& d) { return d.SetParity(2, 0); }, FakeLine::Setting::Parity, 0x1000,
     [](const LineSettings& s) { return s.parity == 2; }},
    {"stop bits", [](PortDriver& d) { return d.SetStopBits(2, 0); }, FakeLine::Setting::StopBits,
     0x2000, [](const LineSettings& s) { return s.stopBits == 2; }},
};

TEST_F(PortDriverTest, SettingIsAppliedToTheOpenDevice) {
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.change(driver), kCommOk);
    EXPECT_TRUE(c.applied(line.DeviceSettings()));
  }
}

TEST_F(PortDriverTest, RefusedSettingReportsWriteFailureAndItsOwnBit) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.name);
    // Only this case's setting is refused, and the refusal is lifted at the end so that the next
    // case meets its own refusal alone.
    line.RefuseSetting(c.setting, true);
    // Opening does not touch the four settings, so a refusing device still opens.
    EXPECT_EQ(driver.OpenPort(0), kCommOk);
    // The change fails with the write flag plus the setting's own bit, and the device keeps its
    // old value.
    EXPECT_EQ(c.change(driver), kWriteSettingsFailed | c.ownBit);
    EXPECT_FALSE(c.applied(line.DeviceSettings()));
    EXPECT_EQ(driver.ClosePort(0), kCommOk);
    line.RefuseSetting(c.setting, false);
  }
}

TEST_F(PortDriverTest, SettingOnAClosedPortFailsBothCalls) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.name);
    // With no device, reading and writing the settings both fail, and the setting's own bit is
    // added.
    EXPECT_EQ(c.change(driver), kReadSettingsFailed | kWriteSettingsFailed | c.ownBit);
  }
  // 0x2060 is stop bits' 0x2000 plus the two failure flags, matching the row above.
  EXPECT_EQ(driver.SetStopBits(2, 0), 0x2060);
  // Port index kPortCount lies past the table and fails like a closed port: baud rate's 0x100 plus
  // both flags.
  EXPECT_EQ(driver.SetBaudRate(9600, kPortCount), 0x160);
}

TEST_F(PortDriverTest, SetPortNameOnAClosedPortOnlyStoresTheName) {
  system.AddLine("COM2");
  // The view runs 9 characters through an embedded NUL; the stored name stops at that NUL.
  EXPECT_EQ(driver.SetPortName(std::string_view("COM2\0COM1", 9), 0), kCommOk);
  EXPECT_EQ(Port().name, "COM2");
  EXPECT_EQ(Port().open, 0);
  // While the port is closed, no device is opened.
  EXPECT_EQ(system.Line("COM2")->OpenCount(), 0);
}

TEST_F(PortDriverTest, SetPortNameReopensAnOpenPortUnderTheNewName) {
  FakeLine& com2 = system.AddLine("COM2");
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  EXPECT_EQ(driver.SetPortName("COM2", 0), kCommOk);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(com2.IsOpen());
  EXPECT_EQ(Port().open, 1);
  EXPECT_EQ(Port().devicePath, "COM2");
}

TEST_F(PortDriverTest, SetPortNameReportsAFailedReopenAndLeavesThePortClosed) {
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  // COM7 has no line: the old device is closed, the reopen fails with both flags, and the new name
  // stays stored.
  EXPECT_EQ(driver.SetPortName("COM7", 0), kPortNameReopenFailed | kOpenFailed);
  EXPECT_EQ(Port().open, 0);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(Port().name, "COM7");
}

TEST_F(PortDriverTest, SetPortNameWithARefusedCloseKeepsTheOldDeviceOpen) {
  system.AddLine("COM2");
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  line.RefuseClose(true);
  // When the old device refuses to close, the result carries the reopen failure, the refusal and
  // kPortAlreadyOpen, and the port stays open on COM1.
  EXPECT_EQ(driver.SetPortName("COM2", 0),
            kPortNameReopenFailed | kCloseRefused | kPortAlreadyOpen);
  EXPECT_EQ(Port().open, 1);
  EXPECT_TRUE(line.IsOpen());
}

TEST_F(PortDriverTest, RefusedCloseKeepsThePortOpenAndUsable) {
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  line.RefuseClose(true);
  EXPECT_EQ(driver.ClosePort(0), kCloseRefused);
  EXPECT_EQ(Port().open, 1);
  EXPECT_NE(Port().handle, nullptr);
  const uint8_t byte = 0x55;
  // A port whose close was refused can still write.
  EXPECT_EQ(driver.WriteRawBytes(1, &byte, 0), kCommOk);

  line.RefuseClose(false);
  EXPECT_EQ(driver.ClosePort(0), kCommOk);
  EXPECT_EQ(Port().open, 0);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(driver.ClosePort(0), kCloseRefused);  // no handle left to close
}

TEST_F(PortDriverTest, ReadAcknowledgeJudgesTheFirstByte) {
  struct Case {
    const char* name;
    std::vector<uint8_t> arriving;
    bool failRead;
    CommResult result;
    int64_t elapsedMs;
  };
  const Case cases[] = {
      {"acknowledgement", {'$'}, false, kCommOk, 0},
      {"other byte", {'#'}, false, kAcknowledgeWrong, 0},
      {"nothing within 250 + 1 ms", {}, false, kAcknowledgeShort, 251},
      {"read call fails", {'$'}, true, kReadCallFailed, 0},
  };
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.FailReads(c.failRead);
    line.TransmitToDevice(c.arriving);
    // Lets the byte arrive before the read starts, so the elapsed time measures only the read.
    clock.Sleep(Milliseconds(5));
    const auto start = clock.Now();
    EXPECT_EQ(driver.ReadAcknowledge(0, 1), c.result);
    // A waiting byte is taken at once; with nothing waiting, a one-byte read lasts the 250 + 1 ms
    // named in its case.
    EXPECT_EQ(clock.Now() - start, Milliseconds(c.elapsedMs));
    line.FailReads(false);
    driver.ClosePort(0);  // drops what is left unread
    driver.OpenPort(0);
  }
}

TEST_F(PortDriverTest, ReadsBeyondTheReceiveBufferOrOnAClosedPortAreRefused) {
  // A read on a port that was never opened fails.
  EXPECT_EQ(driver.ReadAcknowledge(0, 1), kReadCallFailed);
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  line.TransmitToDevice(std::vector<uint8_t>(600, '$'));
  // 600 bytes are enough for a read of the whole receive buffer, and 1000 ms lets all of them
  // arrive.
  clock.Sleep(Milliseconds(1000));
  EXPECT_EQ(driver.ReadAcknowledge(0, kReceiveBufferBytes + 1), kReadCallFailed);
  EXPECT_EQ(driver.ReadAcknowledge(0, kReceiveBufferBytes), kCommOk);
  EXPECT_EQ(Port().bytesRead, kReceiveBufferBytes);
  // A negative port index is refused.
  EXPECT_EQ(driver.ReadAcknowledge(-1, 1), kReadCallFailed);
}

TEST_F(PortDriverTest, WriteRawBytesPassesBytesUntouched) {
  std::vector<uint8_t> heard;
  line.SetPeer([&](std::span<const uint8_t> bytes, const LineSettings&) {
    heard.insert(heard.end(), bytes.begin(), bytes.end());
  });
  // WriteRawBytes takes the count, the data and the port, in that order.
  const std::vector<uint8_t> bytes = {0x00, 0xFF, 0x0D, 0x0A, 0x11, 0x13};

  EXPECT_EQ(driver.WriteRawBytes(6, bytes.data(), 0), kWriteFailed);  // not open
  ASSERT_EQ(driver.OpenPort(0), kCommOk);
  EXPECT_EQ(driver.WriteRawBytes(6, bytes.data(), 0), kCommOk);
  EXPECT_EQ(Port().bytesWritten, 6u);
  line.FailWrites(true);
  // A failed write puts nothing on the line: after 100 ms the peer has heard the six bytes just
  // once, from the good write.
  EXPECT_EQ(driver.WriteRawBytes(6, bytes.data(), 0), kWriteFailed);
  clock.Sleep(Milliseconds(100));
  EXPECT_EQ(heard, bytes);
}

// The port in use is always one of the table, so its record can always be read.
TEST_F(PortDriverTest, SelectPortIgnoresAnIndexOutsideTheTable) {
  driver.SelectPort(3);
  for (int outside : {-1, kPortCount}) {
    SCOPED_TRACE(outside);
    driver.SelectPort(outside);
    // An index of -1 or kPortCount leaves port 3 selected.
    EXPECT_EQ(driver.CurrentPort(), 3);
    EXPECT_EQ(&driver.CurrentRecord(), driver.Record(3));
  }
}

TEST_F(PortDriverTest, ListSerialPortsSortsAsTextIgnoringCase) {
  struct Case {
    std::vector<std::string> listed;
    std::vector<std::string> offered;
  };
  // Sorted as text, not by number, so COM10 comes before COM2. Case is ignored, so TTYS1 falls
  // between ttyACM0 and ttyUSB0. An empty listing gives an empty list.
  const Case cases[] = {
      {{"COM10", "COM2", "COM1"}, {"COM1", "COM10", "COM2"}},
      {{"/dev/ttyUSB0", "/dev/TTYS1", "/dev/ttyACM0"},
       {"/dev/ttyACM0", "/dev/TTYS1", "/dev/ttyUSB0"}},
      {{}, {}},
  };
  const std::vector<std::string>* list = nullptr;
  for (const Case& c : cases) {
    system.SetListedPorts(c.listed);
    const std::vector<std::string>& offered = driver.ListSerialPorts();
    EXPECT_EQ(offered, c.offered);
    // One list for the whole run, refilled by every call.
    if (list != nullptr) {
      EXPECT_EQ(&offered, list);
    }
    list = &offered;
  }
}

}  // namespace
}  // namespace kv8::link
