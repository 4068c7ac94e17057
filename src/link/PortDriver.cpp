/*
 * Keeps a table of ten port records and drives each through the platform's serial device. OpenPort
 * sets the line discipline, then the timeouts, then the queue sizes, and marks the record open
 * only when all three succeeded. The four line-setting operations share one read, change and write
 * step through ChangeLineSetting. Reads fill the record's receive buffer, and bytesRead says how
 * much of it counts. A device call that fails goes through Failed, which closes the record and
 * marks it lost only when the platform reports the device gone; otherwise only the failure code
 * comes back.
 */
#include "link/PortDriver.h"

#include <algorithm>
#include <cctype>

namespace kv8::link {
namespace {

// No flow control of any kind and the modem lines left alone: some RS-485 adapters take a driven
// RTS or DTR as transmit-enable. Baud rate, data bits, parity and stop bits stay as the device
// reported them; the setting operations change them afterwards.
void ApplyLineDiscipline(platform::LineSettings& settings) {
  settings.length = kLineSettingsLength;
  settings.binary = true;
  settings.parityCheck = false;
  settings.outxCtsFlow = false;
  settings.outxDsrFlow = false;
  settings.dsrSensitivity = false;
  settings.txContinueOnXoff = false;
  settings.outX = false;
  settings.inX = false;
  settings.errorChar = false;
  settings.nullStrip = false;
  settings.abortOnError = false;
  settings.dtrControl = platform::ModemLineControl::Disable;
  settings.rtsControl = platform::ModemLineControl::Disable;
}

// Reading first keeps the baud rate, data bits, parity and stop bits as the device reported them.
// Both failures give the one internal bit, which OpenPort turns into kOpenFailed.
CommResult ConfigureLine(platform::SerialDevice& device, PortRecord& record) {
  if (!device.GetLineSettings(record.lineSettings)) return kLineDisciplineFailed;
  ApplyLineDiscipline(record.lineSettings);
  if (!device.SetLineSettings(record.lineSettings)) return kLineDisciplineFailed;
  return kCommOk;
}

CommResult ConfigureTimeouts(platform::SerialDevice& device, PortRecord& record) {
  // The values read are overwritten at once by kPortTimeouts; only whether the read succeeded
  // matters.
  if (!device.GetTimeouts(record.timeouts)) return kTimeoutsFailed;
  record.timeouts = kPortTimeouts;
  if (!device.SetTimeouts(record.timeouts)) return kTimeoutsFailed;
  return kCommOk;
}

// Read the block, change one field, write it back (also when the read failed); a port that is
// not open fails both calls.
template <typename Change>
CommResult ChangeLineSetting(PortRecord* record, CommResult ownBit, Change change) {
  // An index outside the table reports both steps failed plus the operation's own bit:
  // SetBaudRate(9600, 12) gives 32 | 64 | 0x100 = 0x160.
  if (record == nullptr) return kReadSettingsFailed | kWriteSettingsFailed | ownBit;
  platform::SerialDevice* device = record->handle.get();
  CommResult result = kCommOk;
  if (device == nullptr || !device->GetLineSettings(record->lineSettings)) {
    result |= kReadSettingsFailed;
  }
  // The change lands in the record even when the read failed, so the record holds the new value
  // whether or not the device took it.
  change(record->lineSettings);
  if (device == nullptr || !device->SetLineSettings(record->lineSettings)) {
    result |= kWriteSettingsFailed;
  }
  // With a good read and a failed write, SetByteSize gives 64 | 0x800 = 0x840; a clean result
  // carries no own bit.
  return result == kCommOk ? kCommOk : result | ownBit;
}

// Compares character by character after tolower, and a shorter prefix sorts first. Under
// stable_sort, names that differ only in case keep the order the system listed them in.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

PortRecord* PortDriver::MutableRecord(int port) {
  // A negative index or one of 10 or more gives null, and each caller turns that into its own
  // failure code.
  if (port < 0 || port >= kPortCount) return nullptr;
  return &ports_[static_cast<size_t>(port)];
}

const PortRecord* PortDriver::Record(int port) const {
  if (port < 0 || port >= kPortCount) return nullptr;
  return &ports_[static_cast<size_t>(port)];
}

void PortDriver::SelectPort(int port) {
  // Out-of-range indexes are dropped, so currentPort_ stays inside the table; CurrentRecord relies
  // on this, since it indexes without a check.
  if (Record(port) != nullptr) currentPort_ = port;
}

void PortDriver::ForgetLoss(int port) {
  if (PortRecord* record = MutableRecord(port)) record->lost = 0;
}

void PortDriver::MarkLost(int port) {
  if (PortRecord* record = MutableRecord(port)) record->lost = 1;
}

CommResult PortDriver::OpenPort(int port) {
  PortRecord* record = MutableRecord(port);
  if (record == nullptr) return kOpenFailed;
  // An open record is left untouched and reports 1.
  if (record->open != 0) return kPortAlreadyOpen;

  // The path is worked out from the name on every open, so a new name takes effect at the next
  // open. openFailure is reset so that it describes this attempt only.
  record->devicePath = system_.DevicePath(record->name);
  record->openFailure = {};
  std::unique_ptr<platform::SerialDevice> device =
      system_.Open(record->devicePath, &record->openFailure);
  if (device == nullptr) return kOpenFailed;

  // Each step runs only after the one before it succeeded, and the first failure ends the chain.
  CommResult step = ConfigureLine(*device, *record);
  if (step == kCommOk) step = ConfigureTimeouts(*device, *record);
  if (step == kCommOk && !device->SetQueueSizes(kReceiveQueueBytes, kTransmitQueueBytes)) {
    step = kOpenFailed;
  }
  if (step != kCommOk) {
    // A half-configured device is given back; whether the platform accepts the close changes
    // nothing, the record stays closed.
    device->Close();
    return kOpenFailed;
  }
  // The handle and the open flag are set only here, after every step succeeded; clearing lost
  // stops the poll cycle from retrying the port.
  record->handle = std::move(device);
  record->open = 1;
  record->lost = 0;
  return kCommOk;
}

CommResult PortDriver::ClosePort(int port) {
  PortRecord* record = MutableRecord(port);
  // Closing without a handle is what the platform refuses for an invalid handle.
  if (record == nullptr || record->handle == nullptr || !record->handle->Close()) {
    return kCloseRefused;
  }
  record->handle.reset();
  record->open = 0;
  record->lost = 0;
  return kCommOk;
}

CommResult PortDriver::Failed(PortRecord& record, CommResult result) {
  // A failure on a device that is still present leaves the record open and untouched.
  if (record.handle != nullptr && record.handle->Gone()) {
    // A dead handle is given back whatever the platform says; nothing can use it any more.
    record.handle->Close();
    record.handle.reset();
    record.open = 0;
    record.lost = 1;
  }
  return result;
}

CommResult PortDriver::SetPortName(std::string_view name, int port) {
  PortRecord* record = MutableRecord(port);
  if (record == nullptr) return kOpenFailed | kPortNameReopenFailed;
  const bool wasOpen = record->open != 0;
  CommResult result = kCommOk;
  // The close and reopen results are combined. If the close is refused, the record stays open, so
  // OpenPort answers 1 and the result is 4 | 1 | 0x80 = 0x85.
  if (wasOpen) result |= ClosePort(port);
  // The name is a zero-terminated string: whatever follows a NUL is not part of it.
  record->name = std::string(name.substr(0, name.find('\0')));
  if (wasOpen) result |= OpenPort(port);
  return result == kCommOk ? kCommOk : result | kPortNameReopenFailed;
}

CommResult PortDriver::SetBaudRate(int32_t baud, int port) {
  return ChangeLineSetting(MutableRecord(port), kBaudRateFailed, [baud](platform::LineSettings& s) {
    s.baudRate = static_cast<uint32_t>(baud);
  });
}

CommResult PortDriver::SetByteSize(uint8_t bits, int port) {
  return ChangeLineSetting(MutableRecord(port), kByteSizeFailed,
                           [bits](platform::LineSettings& s) { s.byteSize = bits; });
}

CommResult PortDriver::SetParity(uint8_t code, int port) {
  return ChangeLineSetting(MutableRecord(port), kParityFailed,
                           [code](platform::LineSettings& s) { s.parity = code; });
}

CommResult PortDriver::SetStopBits(uint8_t code, int port) {
  return ChangeLineSetting(MutableRecord(port), kStopBitsFailed,
                           [code](platform::LineSettings& s) { s.stopBits = code; });
}

CommResult PortDriver::ReadIntoReceiveBuffer(int port, uint32_t count) {
  PortRecord* record = MutableRecord(port);
  // A count over 512 is refused before any read, and the buffer and bytesRead stay as they were.
  if (record == nullptr || record->handle == nullptr || count > kReceiveBufferBytes) {
    return kReadCallFailed;
  }
  uint32_t got = 0;
  if (!record->handle->Read(record->receiveBuffer.data(), count, got)) {
    return Failed(*record, kReadCallFailed);
  }
  // Clamped to count, so bytesRead never exceeds what was asked even if the platform reports more.
  record->bytesRead = std::min(got, count);
  return kCommOk;
}

CommResult PortDriver::ReadOnWithin(int port, uint32_t count, uint32_t withinMs) {
  PortRecord* record = MutableRecord(port);
  if (record == nullptr || record->handle == nullptr || count > kReceiveBufferBytes) {
    return kReadCallFailed;
  }
  // A buffer that already holds count bytes needs no read, and the timeouts are left alone.
  if (record->bytesRead >= count) return kCommOk;
  // With the interval and multiplier set to 0, only the total applies: the read ends on the
  // missing bytes or after withinMs.
  platform::Timeouts within = kPortTimeouts;
  within.readIntervalMs = 0;
  within.readTotalMultiplierMs = 0;
  within.readTotalConstantMs = withinMs;
  platform::SerialDevice& device = *record->handle;
  uint32_t got = 0;
  // The read is tried only if the timeouts were set, and the restore below is tried either way.
  const bool read =
      device.SetTimeouts(within) &&
      device.Read(record->receiveBuffer.data() + record->bytesRead, count - record->bytesRead, got);
  // The port's own read rule holds again for every other read.
  const bool restored = device.SetTimeouts(kPortTimeouts);
  // On either failure bytesRead is not advanced, so whatever this read brought is not counted.
  if (!read || !restored) return Failed(*record, kReadCallFailed);
  // The new bytes are appended: with bytesRead 3, count 8 and got 5, the buffer ends holding 8.
  record->bytesRead += std::min(got, count - record->bytesRead);
  return kCommOk;
}

void PortDriver::ForgetReceived(int port) {
  if (PortRecord* record = MutableRecord(port)) record->bytesRead = 0;
}

CommResult PortDriver::DiscardInput(int port) {
  PortRecord* record = MutableRecord(port);
  if (record == nullptr || record->handle == nullptr) return kReadCallFailed;
  return record->handle->DiscardInput() ? kCommOk : Failed(*record, kReadCallFailed);
}

CommResult PortDriver::ReadAcknowledge(int port, uint32_t count) {
  if (const CommResult read = ReadIntoReceiveBuffer(port, count); read != kCommOk) return read;
  return JudgeAcknowledge(port, count);
}

CommResult PortDriver::JudgeAcknowledge(int port, uint32_t count) const {
  constexpr uint8_t kAcknowledge = '$';
  const PortRecord* found = Record(port);
  if (found == nullptr) return kReadCallFailed;
  const PortRecord& record = *found;
  // Length is judged before content: fewer than count bytes gives 0x200, and a first byte other
  // than '$' gives 0x300.
  if (record.bytesRead < count) return kAcknowledgeShort;
  if (record.receiveBuffer[0] != kAcknowledge) return kAcknowledgeWrong;
  return kCommOk;
}

CommResult PortDriver::WriteRawBytes(uint32_t count, const uint8_t* buffer, int port) {
  PortRecord* record = MutableRecord(port);
  if (record == nullptr || record->handle == nullptr || (buffer == nullptr && count > 0)) {
    return kWriteFailed;
  }
  // bytesWritten takes the count the platform reports for this write.
  return record->handle->Write(buffer, count, record->bytesWritten) ? kCommOk
                                                                    : Failed(*record, kWriteFailed);
}

const std::vector<std::string>& PortDriver::ListSerialPorts() {
  // The list is emptied on every call, so a reference handed out earlier shows the new list
  // afterwards.
  portList_.clear();
  for (std::string& name : system_.ListPorts())
    portList_.push_back(std::move(name));
  std::stable_sort(portList_.begin(), portList_.end(), LessIgnoringCase);
  return portList_;
}

}  // namespace kv8::link
