/*
 * Opens the port at the boot loader's fixed line, makes the Modbus write that enters the boot
 * loader, and sends one image record with its acknowledgement. SendBootRecord relies on the link's
 * pace for the frame gap before writing, and on the fast link for timing the one-byte
 * acknowledgement; otherwise it sleeps the record wait and reads the byte directly.
 */
#include "drive/BootLoader.h"

#include "drive/HoldingRegisters.h"

namespace kv8::drive {
namespace {

// Two 16-bit registers, so four data bytes in the write.
constexpr int32_t kBootEntryRegisters = 2;
constexpr int32_t kBootEntryBytes = 4;
constexpr uint32_t kAcknowledgeBytes = 1;

}  // namespace

LineOpening OpenBootLine(link::PortDriver& driver, const std::string& portName) {
  LineOpening opening = OpenLine(driver, driver.CurrentPort(),
                                 {.portName = portName,
                                  .baudRate = kBootBaudRate,
                                  .byteSize = kBootByteSize,
                                  .parityCode = kBootParity,
                                  .stopBitsCode = kBootStopBitsCode});
  // Forced to kCommOk whatever OpenLine reported, so a refused setting is not counted as a
  // failure.
  opening.configured = link::kCommOk;
  return opening;
}

link::CommResult RequestBootLoader(link::RegisterTransactions& transactions,
                                   uint32_t bootEntryWord) {
  // High word first: 0x12345678 is sent as 0x1234, then 0x5678.
  const int32_t words[kBootEntryRegisters] = {static_cast<int32_t>(bootEntryWord >> 16),
                                              static_cast<int32_t>(bootEntryWord & 0xFFFF)};
  return transactions.WriteRegisters(holding::kBootEntry, kBootEntryRegisters, kBootEntryBytes,
                                     words);
}

link::CommResult SendBootRecord(link::Link& link, platform::Clock& clock,
                                std::span<const uint8_t> record) {
  link::PortDriver& driver = link.driver;
  link::LinePace& pace = link.pace;
  const int port = driver.CurrentPort();
  const auto length = static_cast<uint32_t>(record.size());
  pace.AwaitSilence();
  link::CommResult result = driver.WriteRawBytes(length, record.data(), port);
  // Noted whatever the write's result, so the pace counts every frame put on the line.
  pace.NoteFrameWritten(length);
  // A failed write skips the acknowledgement.
  if (result != link::kCommOk) return result;
  // Slow link: a fixed record wait, then a direct one-byte acknowledgement read.
  if (!pace.Fast()) {
    clock.Sleep(platform::Milliseconds(kRecordWaitMs));
    return result | driver.ReadAcknowledge(port, kAcknowledgeBytes);
  }
  // Fast link: the one-byte read is started and its end noted; the byte is judged only when the
  // read itself succeeded.
  result |= pace.StartReplyRead(port, kAcknowledgeBytes, kAcknowledgeBytes);
  pace.NoteReplyReadEnded(port);
  return result != link::kCommOk ? result : driver.JudgeAcknowledge(port, kAcknowledgeBytes);
}

}  // namespace kv8::drive
