/*
 * Tests the pure rules that map the link's LineSettings and Timeouts to and from the Windows
 * device-control and comm-timeout fields. The same rules build device paths from port names, tidy
 * the registry's port listing and sort Windows error codes into what the user is told.
 * DeviceControlFor and CommTimeoutsFor return nothing for values the Windows fields cannot carry,
 * or that Windows would read in a special way, instead of changing them. LineSettingsFrom likewise
 * refuses a block it cannot express. Converting settings to a block and reading it back must give
 * the same settings.
 */
#include "platform/win32/Win32SerialRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kv8::platform::win32 {
namespace {

// The all-ones 32-bit value, which Windows treats specially in read timeouts.
constexpr uint32_t kMaxDword = std::numeric_limits<uint32_t>::max();

// The settings as the link leaves them after its line discipline, with the panel's four choices.
LineSettings LinkSettings(uint32_t baudRate, uint8_t byteSize, uint8_t parity, uint8_t stopBits) {
  LineSettings settings;
  settings.length = 28;
  settings.baudRate = baudRate;
  settings.byteSize = byteSize;
  settings.parity = parity;
  settings.stopBits = stopBits;
  return settings;
}

// Two rates, four data sizes, three parities and two stop-bit codes make 48 combinations. Each one
// must convert field for field and read back unchanged.
TEST(Win32SerialRules, EveryPanelChoiceReachesTheBlockAsChosenAndReadsBackTheSame) {
  struct Choice {
    const char* text;
    uint8_t code;  // Windows' own code for it
  };
  const uint32_t rates[] = {9600, 19200};
  const uint8_t sizes[] = {5, 6, 7, 8};
  const Choice parities[] = {{"no", 0}, {"odd", 1}, {"even", 2}};
  // The codes follow Windows' numbering, in which two stop bits is code 2, not 1.
  const Choice stopBits[] = {{"1", 0}, {"2", 2}};
  for (const uint32_t rate : rates) {
    for (const uint8_t size : sizes) {
      for (const Choice& parity : parities) {
        for (const Choice& stop : stopBits) {
          // Labels any failure with its combination, for example "9600 8 even 2".
          SCOPED_TRACE(std::to_string(rate) + " " + std::to_string(size) + " " + parity.text + " " +
                       stop.text);
          const LineSettings settings = LinkSettings(rate, size, parity.code, stop.code);
          const std::optional<DeviceControlFields> fields = DeviceControlFor(settings);
          ASSERT_TRUE(fields.has_value());
          EXPECT_EQ(fields->baudRate, rate);
          EXPECT_EQ(fields->byteSize, size);
          EXPECT_EQ(fields->parityCode, parity.code);
          EXPECT_EQ(fields->stopBits, stop.code);
          // Binary, no parity checking, no flow control, modem lines not driven.
          DeviceControlFields discipline = *fields;
          // With the four chosen fields cleared, only what the line discipline sets is left to
          // compare.
          discipline.baudRate = 0;
          discipline.byteSize = discipline.parityCode = discipline.stopBits = 0;
          DeviceControlFields expected;
          // The default block's byteSize is zeroed as well, so the two blocks differ only if a
          // discipline field differs.
          expected.byteSize = 0;
          EXPECT_EQ(discipline, expected);
          // LineSettingsFrom returns an optional, so this holds only if a value is present and it
          // equals the settings.
          EXPECT_EQ(LineSettingsFrom(*fields), settings);
        }
      }
    }
  }
}

// Each flag and modem-line mode set here must land in its own block field, while the flags left
// unset stay false.
TEST(Win32SerialRules, FlagsAndModemLineControlsGoToTheirOwnFields) {
  LineSettings settings = LinkSettings(9600, 8, 0, 0);
  settings.parityCheck = true;
  settings.outxCtsFlow = true;
  settings.inX = true;
  settings.nullStrip = true;
  settings.dtrControl = ModemLineControl::Enable;
  settings.rtsControl = ModemLineControl::Handshake;
  const std::optional<DeviceControlFields> fields = DeviceControlFor(settings);
  ASSERT_TRUE(fields.has_value());
  EXPECT_TRUE(fields->parity);
  EXPECT_TRUE(fields->outxCtsFlow);
  EXPECT_FALSE(fields->outxDsrFlow);
  EXPECT_TRUE(fields->inX);
  EXPECT_FALSE(fields->outX);
  EXPECT_TRUE(fields->nullStrip);
  // Windows codes DTR enable as 1 and RTS handshake as 2.
  EXPECT_EQ(fields->dtrControl, 1);
  EXPECT_EQ(fields->rtsControl, 2);
  // The flags and modem-line modes also read back into the same settings.
  EXPECT_EQ(LineSettingsFrom(*fields), settings);
}

// A zero rate, data sizes outside 5 to 8, parity code 3 and stop-bits code 3 each yield no block
// at all, not a corrected one.
TEST(Win32SerialRules, SettingsTheBlockCannotCarryAreRefusedNotAltered) {
  struct Case {
    const char* what;
    LineSettings settings;
  };
  const Case cases[] = {
      {"no rate", LinkSettings(0, 8, 0, 0)},
      {"4 data bits", LinkSettings(9600, 4, 0, 0)},
      {"9 data bits", LinkSettings(9600, 9, 0, 0)},
      {"mark parity", LinkSettings(9600, 8, 3, 0)},
      {"stop-bits code 3", LinkSettings(9600, 8, 0, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DeviceControlFor(c.settings).has_value()) << c.what;
  }
}

TEST(Win32SerialRules, ABlockNoSettingsCanHoldIsNotReadBackAsSomethingElse) {
  // Starts from a valid block: 19200 baud, 8 data bits, even parity, one stop bit. Each case
  // changes one field to a value that LineSettings has no way to hold.
  DeviceControlFields good = *DeviceControlFor(LinkSettings(19200, 8, 2, 0));
  struct Case {
    const char* what;
    void (*change)(DeviceControlFields&);
  };
  const Case cases[] = {
      {"mark parity", [](DeviceControlFields& f) { f.parityCode = 3; }},
      {"space parity", [](DeviceControlFields& f) { f.parityCode = 4; }},
      {"stop-bits code 3", [](DeviceControlFields& f) { f.stopBits = 3; }},
      {"RTS toggle", [](DeviceControlFields& f) { f.rtsControl = 3; }},
  };
  for (const Case& c : cases) {
    DeviceControlFields fields = good;
    c.change(fields);
    EXPECT_FALSE(LineSettingsFrom(fields).has_value()) << c.what;
  }
}

TEST(Win32SerialRules, TimeoutsPassUnchangedExceptWindowsOwnSpecialForms) {
  const Timeouts port{.readIntervalMs = 15,
                      .readTotalMultiplierMs = 1,
                      .readTotalConstantMs = 250,
                      .writeTotalMultiplierMs = 1,
                      .writeTotalConstantMs = 250};
  // Zero multipliers are accepted here because the interval and the constant are set; only the
  // all-zero block is refused.
  const Timeouts quiet{.readIntervalMs = 20, .readTotalConstantMs = 20};
  EXPECT_EQ(CommTimeoutsFor(port), port);
  EXPECT_EQ(CommTimeoutsFor(quiet), quiet);
  struct Case {
    const char* what;
    Timeouts timeouts;
  };
  const Case refused[] = {
      {"all zero: waits for ever", {}},
      {"interval MAXDWORD alone: returns at once", {.readIntervalMs = kMaxDword}},
      {"MAXDWORD interval and multiplier: waits for the first byte",
       {.readIntervalMs = kMaxDword,
        .readTotalMultiplierMs = kMaxDword,
        .readTotalConstantMs = 250}},
  };
  // Each refused case comes back empty rather than replaced by a nearby value.
  for (const Case& c : refused) {
    EXPECT_FALSE(CommTimeoutsFor(c.timeouts).has_value()) << c.what;
  }
}

// The longest wait is readTotalConstantMs plus readTotalMultiplierMs times the byte count, for
// example 250 + 1 × 8 = 258.
TEST(Win32SerialRules, AReadOfNBytesWaitsAtMostTheConstantAndOneMillisecondPerByte) {
  const Timeouts port{.readIntervalMs = 15, .readTotalMultiplierMs = 1, .readTotalConstantMs = 250};
  struct Case {
    uint32_t count;
    uint64_t longestMs;
  };
  // At the largest count, 250 + 4294967295 is more than 32 bits can hold, so the sum is kept in 64
  // bits and does not wrap.
  const Case cases[] = {{1, 251}, {8, 258}, {256, 506}, {kMaxDword, 250ull + kMaxDword}};
  for (const Case& c : cases) {
    EXPECT_EQ(LongestReadMs(port, c.count), c.longestMs) << c.count;
  }
}

TEST(Win32SerialRules, PortNamesOpenAsDevicePathsSoThatComTenAndAboveWork) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"COM1", R"(\\.\COM1)"},        {"COM10", R"(\\.\COM10)"},      {"COM255", R"(\\.\COM255)"},
      {R"(\\.\COM3)", R"(\\.\COM3)"}, {R"(\\?\COM4)", R"(\\?\COM4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComDevicePath(c.name), c.path) << c.name;
  }
}

TEST(Win32SerialRules, TheListingDropsEmptyAndRepeatedRegistryValues) {
  // Names keep the order of their first appearance; empty names and later repeats are dropped.
  EXPECT_EQ(ListedComPorts({"COM3", "", "COM10", "COM3", "COM1"}),
            (std::vector<std::string>{"COM3", "COM10", "COM1"}));
  // An empty listing gives an empty result.
  EXPECT_TRUE(ListedComPorts({}).empty());
}

// Each error code maps to the open-failure reason shown and to whether it means the port is gone.
// Access denied is both busy and gone, while a sharing violation is only busy.
TEST(Win32SerialRules, ErrorCodesMeanWhatTheUserIsTold) {
  struct Case {
    uint32_t error;
    OpenFailureReason openFailure;
    bool portGone;
  };
  const Case cases[] = {
      {kErrorFileNotFound, OpenFailureReason::NoSuchPort, false},
      {kErrorPathNotFound, OpenFailureReason::NoSuchPort, false},
      {kErrorInvalidName, OpenFailureReason::NoSuchPort, false},
      {kErrorAccessDenied, OpenFailureReason::Busy, true},
      {kErrorSharingViolation, OpenFailureReason::Busy, false},
      {kErrorGenFailure, OpenFailureReason::NotSerial, true},
      {kErrorBadCommand, OpenFailureReason::NotSerial, true},
      {kErrorDeviceNotConnected, OpenFailureReason::NotSerial, true},
      {kErrorDeviceRemoved, OpenFailureReason::NotSerial, true},
      {kErrorNoSuchDevice, OpenFailureReason::NotSerial, true},
      {kErrorInvalidHandle, OpenFailureReason::NotSerial, true},
      {87 /* invalid parameter */, OpenFailureReason::NotSerial, false},
      {1460 /* timeout */, OpenFailureReason::NotSerial, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFailureFor(c.error), c.openFailure) << c.error;
    EXPECT_EQ(ErrorMeansPortGone(c.error), c.portGone) << c.error;
  }
}

}  // namespace
}  // namespace kv8::platform::win32
