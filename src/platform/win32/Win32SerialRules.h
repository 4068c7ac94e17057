#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SerialDevice.h"

// What the Win32 serial backend decides without a port: names, the device-control block, the
// timeouts block and the meaning of error codes. No Windows header here, so that the rules build
// and are tested on every platform.
namespace kv8::platform::win32 {

// The path CreateFile opens for a port name: "\\.\COM10" (the bare "COM10" only names COM1 to
// COM9 as devices). A name that is a path already ("\\.\...", "\\?\...") stays as it is.
std::string ComDevicePath(const std::string& portName);

// The port names a listing offers from the values of the registry's SERIALCOMM key: empty and
// repeated values dropped (two drivers may announce the same port), in the order found.
std::vector<std::string> ListedComPorts(const std::vector<std::string>& registryValues);

// The device-control block's fields with Windows' own codes (Parity 0 none, 1 odd, 2 even;
// StopBits 0 one, 1 one and a half, 2 two; DTR and RTS control 0 disable, 1 enable, 2 handshake).
struct DeviceControlFields {
  uint32_t baudRate = 0;
  bool binary = true;
  bool parity = false;  // parity checking (fParity)
  bool outxCtsFlow = false;
  bool outxDsrFlow = false;
  uint8_t dtrControl = 0;
  bool dsrSensitivity = false;
  bool txContinueOnXoff = false;
  bool outX = false;
  bool inX = false;
  bool errorChar = false;
  bool nullStrip = false;
  uint8_t rtsControl = 0;
  bool abortOnError = false;
  uint8_t byteSize = 8;
  uint8_t parityCode = 0;
  uint8_t stopBits = 0;

  bool operator==(const DeviceControlFields&) const = default;
};

// The block SetCommState gets for `settings`; nothing for settings the block cannot carry (data
// bits outside 5..8, an unknown parity or stop-bits code, a zero rate), which are then refused
// rather than sent altered.
std::optional<DeviceControlFields> DeviceControlFor(const LineSettings& settings);

// The settings a block read back from GetCommState describes (the length is the driver's 28).
// Nothing for a block that no LineSettings can hold (mark or space parity).
std::optional<LineSettings> LineSettingsFrom(const DeviceControlFields& fields);

// Windows applies a timeouts block as it stands: ReadFile returns when the count arrived, when
// the interval passed between two bytes, or when the total (constant + multiplier x count) ran
// out. Two blocks mean something else there and are never sent: interval MAXDWORD with zero
// totals (return at once with what is queued) and all zero (wait for the count, for ever).
// Nothing for those; the Timeouts block is otherwise passed through unchanged.
std::optional<Timeouts> CommTimeoutsFor(const Timeouts& timeouts);

// The longest a ReadFile of `count` bytes may wait under `timeouts`, in milliseconds.
uint64_t LongestReadMs(const Timeouts& timeouts, uint32_t count);

// Why CreateFile failed, from GetLastError.
OpenFailureReason OpenFailureFor(uint32_t error);

// True for a ReadFile or WriteFile error that means the port has gone (a USB adapter unplugged,
// a driver that removed the device): only closing and opening again can bring the line back.
bool ErrorMeansPortGone(uint32_t error);

// The Win32 error codes the rules speak of (winerror.h).
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidHandle = 6;
inline constexpr uint32_t kErrorBadCommand = 22;
inline constexpr uint32_t kErrorGenFailure = 31;
inline constexpr uint32_t kErrorSharingViolation = 32;
inline constexpr uint32_t kErrorInvalidName = 123;
inline constexpr uint32_t kErrorNoSuchDevice = 433;
inline constexpr uint32_t kErrorDeviceNotConnected = 1167;
inline constexpr uint32_t kErrorDeviceRemoved = 1617;

}  // namespace kv8::platform::win32
