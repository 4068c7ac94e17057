/*
 * Implements a serial device over a Windows COM handle. Open claims the port with no sharing,
 * checks that it answers GetCommState, and purges both queues. Line settings pass through the
 * shared rules (LineSettingsFrom, DeviceControlFor) in the form of DeviceControlFields, which
 * FieldsOf and Apply copy from and to the DCB; timeouts pass through CommTimeoutsFor. A failed
 * read or write goes through Failed, which marks the device gone when the error means the port
 * vanished. Close stores INVALID_HANDLE_VALUE in place of the handle.
 */
#include "platform/win32/Win32SerialDevice.h"

#include <utility>

#include "platform/win32/Win32SerialRules.h"

namespace kv8::platform::win32 {
namespace {

// The rules speak Windows' codes without its headers; they must be the same numbers.
static_assert(NOPARITY == 0 && ODDPARITY == 1 && EVENPARITY == 2);
static_assert(ONESTOPBIT == 0 && ONE5STOPBITS == 1 && TWOSTOPBITS == 2);
static_assert(DTR_CONTROL_DISABLE == 0 && DTR_CONTROL_ENABLE == 1 && DTR_CONTROL_HANDSHAKE == 2);
static_assert(RTS_CONTROL_DISABLE == 0 && RTS_CONTROL_ENABLE == 1 && RTS_CONTROL_HANDSHAKE == 2);
// The rules compare these error codes with what GetLastError returns, so they must be equal or
// OpenFailureFor and ErrorMeansPortGone would judge the wrong codes.
static_assert(ERROR_FILE_NOT_FOUND == kErrorFileNotFound &&
              ERROR_ACCESS_DENIED == kErrorAccessDenied);
static_assert(ERROR_SHARING_VIOLATION == kErrorSharingViolation &&
              ERROR_DEVICE_REMOVED == kErrorDeviceRemoved &&
              ERROR_DEVICE_NOT_CONNECTED == kErrorDeviceNotConnected);

// Copies each DCB field the rules judge into the neutral form: bitfields become bools, and the
// modem-line and parity codes stay as numbers.
DeviceControlFields FieldsOf(const DCB& dcb) {
  DeviceControlFields fields;
  fields.baudRate = dcb.BaudRate;
  fields.binary = dcb.fBinary != 0;
  fields.parity = dcb.fParity != 0;
  fields.outxCtsFlow = dcb.fOutxCtsFlow != 0;
  fields.outxDsrFlow = dcb.fOutxDsrFlow != 0;
  fields.dtrControl = static_cast<uint8_t>(dcb.fDtrControl);
  fields.dsrSensitivity = dcb.fDsrSensitivity != 0;
  fields.txContinueOnXoff = dcb.fTXContinueOnXoff != 0;
  fields.outX = dcb.fOutX != 0;
  fields.inX = dcb.fInX != 0;
  fields.errorChar = dcb.fErrorChar != 0;
  fields.nullStrip = dcb.fNull != 0;
  fields.rtsControl = static_cast<uint8_t>(dcb.fRtsControl);
  fields.abortOnError = dcb.fAbortOnError != 0;
  fields.byteSize = dcb.ByteSize;
  fields.parityCode = dcb.Parity;
  fields.stopBits = dcb.StopBits;
  return fields;
}

// The fields of `fields` written over `dcb`; the characters and XON/XOFF limits stay as read.
void Apply(const DeviceControlFields& fields, DCB& dcb) {
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = fields.baudRate;
  dcb.fBinary = fields.binary;
  dcb.fParity = fields.parity;
  dcb.fOutxCtsFlow = fields.outxCtsFlow;
  dcb.fOutxDsrFlow = fields.outxDsrFlow;
  dcb.fDtrControl = fields.dtrControl;
  dcb.fDsrSensitivity = fields.dsrSensitivity;
  dcb.fTXContinueOnXoff = fields.txContinueOnXoff;
  dcb.fOutX = fields.outX;
  dcb.fInX = fields.inX;
  dcb.fErrorChar = fields.errorChar;
  dcb.fNull = fields.nullStrip;
  dcb.fRtsControl = fields.rtsControl;
  dcb.fAbortOnError = fields.abortOnError;
  dcb.ByteSize = fields.byteSize;
  dcb.Parity = fields.parityCode;
  dcb.StopBits = fields.stopBits;
}

}  // namespace

std::unique_ptr<Win32SerialDevice> Win32SerialDevice::Open(const std::string& devicePath,
                                                           OpenFailure* failure) {
  // Each refusal reports its reason with holderPid 0.
  const auto refuse = [&](OpenFailureReason reason) -> std::unique_ptr<Win32SerialDevice> {
    if (failure != nullptr) *failure = {reason, 0};
    return nullptr;
  };
  // No sharing: a second opener, in this process or another, is refused.
  const HANDLE handle = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return refuse(OpenFailureFor(GetLastError()));
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  // A handle that does not answer GetCommState is no serial port; it is closed before the refusal
  // as NotSerial.
  if (!GetCommState(handle, &dcb)) {
    CloseHandle(handle);
    return refuse(OpenFailureReason::NotSerial);
  }
  // A fresh open starts with empty queues: bytes of a late reply from before must not be taken
  // for the start of the next one.
  PurgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  return std::make_unique<Win32SerialDevice>(OpenKey{}, handle);
}

Win32SerialDevice::Win32SerialDevice(OpenKey, HANDLE handle) : handle_(handle) {}

Win32SerialDevice::~Win32SerialDevice() {
  if (IsOpen()) CloseHandle(handle_);
}

// Must run straight after the failing ReadFile or WriteFile, before another call can change the
// last error. It always returns false so callers can return its result, and it never clears gone_.
bool Win32SerialDevice::Failed() {
  if (ErrorMeansPortGone(GetLastError())) gone_ = true;
  return false;
}

bool Win32SerialDevice::GetLineSettings(LineSettings& settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  if (!IsOpen() || !GetCommState(handle_, &dcb)) return false;
  // The rules may reject a block they cannot express; the caller's settings then stay untouched
  // and the call fails.
  const std::optional<LineSettings> read = LineSettingsFrom(FieldsOf(dcb));
  if (!read) return false;
  settings = *read;
  return true;
}

bool Win32SerialDevice::SetLineSettings(const LineSettings& settings) {
  // Settings that the rules cannot turn into a DCB are refused before the port is touched.
  const std::optional<DeviceControlFields> fields = DeviceControlFor(settings);
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  // Reading the current block first keeps the fields Apply leaves alone (XON/XOFF characters and
  // limits) as the driver has them.
  if (!IsOpen() || !fields || !GetCommState(handle_, &dcb)) return false;
  Apply(*fields, dcb);
  // The driver refuses what the port cannot do; a refused block leaves the port as it was.
  return SetCommState(handle_, &dcb) != 0;
}

bool Win32SerialDevice::GetTimeouts(Timeouts& timeouts) {
  COMMTIMEOUTS block{};
  if (!IsOpen() || !GetCommTimeouts(handle_, &block)) return false;
  timeouts = {block.ReadIntervalTimeout, block.ReadTotalTimeoutMultiplier,
              block.ReadTotalTimeoutConstant, block.WriteTotalTimeoutMultiplier,
              block.WriteTotalTimeoutConstant};
  return true;
}

bool Win32SerialDevice::SetTimeouts(const Timeouts& timeouts) {
  // CommTimeoutsFor may refuse the request or give back other values; what it returns is what goes
  // to the driver.
  const std::optional<Timeouts> applied = CommTimeoutsFor(timeouts);
  if (!IsOpen() || !applied) return false;
  COMMTIMEOUTS block{};
  block.ReadIntervalTimeout = applied->readIntervalMs;
  block.ReadTotalTimeoutMultiplier = applied->readTotalMultiplierMs;
  block.ReadTotalTimeoutConstant = applied->readTotalConstantMs;
  block.WriteTotalTimeoutMultiplier = applied->writeTotalMultiplierMs;
  block.WriteTotalTimeoutConstant = applied->writeTotalConstantMs;
  return SetCommTimeouts(handle_, &block) != 0;
}

bool Win32SerialDevice::SetQueueSizes(uint32_t receiveBytes, uint32_t transmitBytes) {
  return IsOpen() && SetupComm(handle_, receiveBytes, transmitBytes) != 0;
}

bool Win32SerialDevice::Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) {
  // Zeroed first, so a closed device or a failed read reports no bytes.
  bytesRead = 0;
  if (!IsOpen()) return false;
  DWORD got = 0;
  // A timeout is no failure here: ReadFile succeeds with fewer bytes, and only a real error
  // reaches Failed.
  if (!ReadFile(handle_, buffer, count, &got, nullptr)) return Failed();
  bytesRead = got;
  return true;
}

bool Win32SerialDevice::Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) {
  bytesWritten = 0;
  if (!IsOpen()) return false;
  DWORD put = 0;
  if (!WriteFile(handle_, buffer, count, &put, nullptr)) return Failed();
  bytesWritten = put;
  return true;
}

bool Win32SerialDevice::DiscardInput() {
  // Only the receive queue is purged; pending output still goes out.
  return IsOpen() && PurgeComm(handle_, PURGE_RXCLEAR) != 0;
}

bool Win32SerialDevice::Close() {
  if (!IsOpen()) return false;
  // When CloseHandle fails, the handle is kept, so the device stays open and usable.
  if (!CloseHandle(handle_)) return false;
  handle_ = INVALID_HANDLE_VALUE;
  return true;
}

}  // namespace kv8::platform::win32
