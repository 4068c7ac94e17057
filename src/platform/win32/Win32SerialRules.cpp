/*
 * Translates between the backend's portable serial types and Windows' own encodings without
 * touching a port. It turns port names into CreateFile paths, registry values into a listing
 * without duplicates, and LineSettings to and from device-control fields. It checks timeouts
 * against the forms Windows reads specially. The device-control conversions refuse out-of-range
 * codes in both directions rather than clamp them, so a value either converts whole or not at all.
 * Win32 error codes are sorted into why an open failed and whether a read or write error means the
 * port has gone.
 */
#include "platform/win32/Win32SerialRules.h"

#include <algorithm>
#include <limits>

namespace kv8::platform::win32 {
namespace {

// LineSettingsFrom stamps this length into every settings value it builds.
constexpr uint32_t kDeviceControlLength = 28;  // sizeof(DCB) on Windows
constexpr uint32_t kMaxDword = std::numeric_limits<uint32_t>::max();
// Codes above these highest ones are refused by both DeviceControlFor and LineSettingsFrom, so a
// driver reporting parity 3 or 4 yields no settings.
constexpr uint8_t kHighestParityCode = 2;       // even; 3 mark and 4 space are not offered
constexpr uint8_t kHighestStopBitsCode = 2;     // two
constexpr uint8_t kHighestLineControlCode = 2;  // handshake (RTS also knows 3, toggle)

// A text shorter than the prefix compares unequal, so "\\." alone does not count as a device path.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The code is cast straight to ModemLineControl, so 0, 1 and 2 must line up with its values; 3
// (RTS toggle) and above give nothing.
std::optional<ModemLineControl> LineControlFrom(uint8_t code) {
  if (code > kHighestLineControlCode) return std::nullopt;
  return static_cast<ModemLineControl>(code);
}

}  // namespace

std::string ComDevicePath(const std::string& portName) {
  // "COM10" becomes "\\.\COM10"; "\\?\COM10" and "\\.\COM3" are returned as they are.
  if (StartsWith(portName, R"(\\.\)") || StartsWith(portName, R"(\\?\)")) return portName;
  return R"(\\.\)" + portName;
}

std::vector<std::string> ListedComPorts(const std::vector<std::string>& registryValues) {
  std::vector<std::string> ports;
  for (const std::string& value : registryValues) {
    // Later duplicates are dropped and the first keeps its place: {"COM3", "", "COM1", "COM3"}
    // gives {"COM3", "COM1"}.
    if (value.empty() || std::find(ports.begin(), ports.end(), value) != ports.end()) continue;
    ports.push_back(value);
  }
  return ports;
}

std::optional<DeviceControlFields> DeviceControlFor(const LineSettings& settings) {
  // Every check runs before anything is copied, so nothing half-filled is returned; byte size 9 or
  // stop-bits code 3 gives nothing.
  if (settings.baudRate == 0 || settings.byteSize < 5 || settings.byteSize > 8 ||
      settings.parity > kHighestParityCode || settings.stopBits > kHighestStopBitsCode) {
    return std::nullopt;
  }
  DeviceControlFields fields;
  fields.baudRate = settings.baudRate;
  fields.binary = settings.binary;
  fields.parity = settings.parityCheck;
  fields.outxCtsFlow = settings.outxCtsFlow;
  fields.outxDsrFlow = settings.outxDsrFlow;
  // DTR and RTS go out as their numeric codes; on the way back LineControlFrom checks them.
  fields.dtrControl = static_cast<uint8_t>(settings.dtrControl);
  fields.dsrSensitivity = settings.dsrSensitivity;
  fields.txContinueOnXoff = settings.txContinueOnXoff;
  fields.outX = settings.outX;
  fields.inX = settings.inX;
  fields.errorChar = settings.errorChar;
  fields.nullStrip = settings.nullStrip;
  fields.rtsControl = static_cast<uint8_t>(settings.rtsControl);
  fields.abortOnError = settings.abortOnError;
  fields.byteSize = settings.byteSize;
  fields.parityCode = settings.parity;
  fields.stopBits = settings.stopBits;
  return fields;
}

std::optional<LineSettings> LineSettingsFrom(const DeviceControlFields& fields) {
  const std::optional<ModemLineControl> dtr = LineControlFrom(fields.dtrControl);
  const std::optional<ModemLineControl> rts = LineControlFrom(fields.rtsControl);
  // Only the codes are checked on the way back; the byte size and rate are taken as the driver
  // reports them.
  if (!dtr || !rts || fields.parityCode > kHighestParityCode ||
      fields.stopBits > kHighestStopBitsCode) {
    return std::nullopt;
  }
  LineSettings settings;
  settings.length = kDeviceControlLength;
  settings.baudRate = fields.baudRate;
  settings.binary = fields.binary;
  settings.parityCheck = fields.parity;
  settings.outxCtsFlow = fields.outxCtsFlow;
  settings.outxDsrFlow = fields.outxDsrFlow;
  settings.dsrSensitivity = fields.dsrSensitivity;
  settings.txContinueOnXoff = fields.txContinueOnXoff;
  settings.outX = fields.outX;
  settings.inX = fields.inX;
  settings.errorChar = fields.errorChar;
  settings.nullStrip = fields.nullStrip;
  settings.abortOnError = fields.abortOnError;
  settings.dtrControl = *dtr;
  settings.rtsControl = *rts;
  settings.byteSize = fields.byteSize;
  settings.parity = fields.parityCode;
  settings.stopBits = fields.stopBits;
  return settings;
}

std::optional<Timeouts> CommTimeoutsFor(const Timeouts& timeouts) {
  const bool noTotal = timeouts.readTotalConstantMs == 0 && timeouts.readTotalMultiplierMs == 0;
  // An all-zero block and interval MAXDWORD with zero totals are both refused here; interval 0
  // with a constant of 100 passes.
  if (noTotal && (timeouts.readIntervalMs == 0 || timeouts.readIntervalMs == kMaxDword)) {
    return std::nullopt;
  }
  // Interval MAXDWORD with a multiplier of MAXDWORD is a third special form on Windows.
  if (timeouts.readIntervalMs == kMaxDword && timeouts.readTotalMultiplierMs == kMaxDword) {
    return std::nullopt;
  }
  return timeouts;
}

uint64_t LongestReadMs(const Timeouts& timeouts, uint32_t count) {
  // Widened to 64 bits so the product cannot wrap; even all three at their largest fit. Constant
  // 500, multiplier 10 and count 1000 give 10500 ms.
  return uint64_t{timeouts.readTotalConstantMs} +
         uint64_t{timeouts.readTotalMultiplierMs} * uint64_t{count};
}

// Any code not listed, including 0, reads as NotSerial.
OpenFailureReason OpenFailureFor(uint32_t error) {
  switch (error) {
    case kErrorFileNotFound:
    case kErrorPathNotFound:
    case kErrorInvalidName:
      return OpenFailureReason::NoSuchPort;
    // Windows opens a COM port for one handle at a time; the second opener gets access denied.
    case kErrorAccessDenied:
    case kErrorSharingViolation:
      return OpenFailureReason::Busy;
    default:
      return OpenFailureReason::NotSerial;
  }
}

// Access denied counts as gone here, although OpenFailureFor reads the same code as Busy when it
// comes from CreateFile.
bool ErrorMeansPortGone(uint32_t error) {
  switch (error) {
    case kErrorAccessDenied:  // what several USB adapter drivers answer once unplugged
    case kErrorInvalidHandle:
    case kErrorBadCommand:
    case kErrorGenFailure:
    case kErrorNoSuchDevice:
    case kErrorDeviceNotConnected:
    case kErrorDeviceRemoved:
      return true;
    default:
      return false;
  }
}

}  // namespace kv8::platform::win32
