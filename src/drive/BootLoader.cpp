#include "drive/BootLoader.h"

#include "drive/HoldingRegisters.h"

namespace kv8::drive {
namespace {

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
  opening.configured = link::kCommOk;
  return opening;
}

link::CommResult RequestBootLoader(link::RegisterTransactions& transactions,
                                   uint32_t bootEntryWord) {
  const int32_t words[kBootEntryRegisters] = {static_cast<int32_t>(bootEntryWord >> 16),
                                              static_cast<int32_t>(bootEntryWord & 0xFFFF)};
  return transactions.WriteRegisters(holding::kBootEntry, kBootEntryRegisters, kBootEntryBytes,
                                     words);
}

link::CommResult SendBootRecord(link::PortDriver& driver, platform::Clock& clock,
                                std::span<const uint8_t> record) {
  const int port = driver.CurrentPort();
  link::CommResult result =
      driver.WriteRawBytes(static_cast<uint32_t>(record.size()), record.data(), port);
  if (result == link::kCommOk) {
    clock.Sleep(platform::Milliseconds(kRecordWaitMs));
    result |= driver.ReadAcknowledge(port, kAcknowledgeBytes);
  }
  return result;
}

}  // namespace kv8::drive
