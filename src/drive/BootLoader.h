#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "drive/LineOpening.h"
#include "link/Link.h"
#include "platform/Clock.h"

// The drive's boot loader: how it is entered and how it takes an image, one record at a time.
namespace kv8::drive {

// The boot loader's line, whatever the drive spoke Modbus at: 9600 8E1.
inline constexpr int32_t kBootBaudRate = 9600;
inline constexpr uint8_t kBootByteSize = 8;
inline constexpr uint8_t kBootParity = 2;
inline constexpr uint8_t kBootStopBitsCode = 0;

// Before a record's acknowledgement is read, and again after it.
inline constexpr int kRecordWaitMs = 100;

// Opens `portName` at the boot loader's line on the driver's current port. A setting the port
// refuses is not counted: the boot loader's line is fixed.
LineOpening OpenBootLine(link::PortDriver& driver, const std::string& portName);

// The Modbus write that sends the drive into its boot loader: the four characters of
// `bootEntryWord`, two registers, high word first.
link::CommResult RequestBootLoader(link::RegisterTransactions& transactions,
                                   uint32_t bootEntryWord);

// One record as it stands in the image, then the record wait and the boot loader's one-byte
// acknowledgement (not read when the write failed). On the fast link the acknowledgement is taken
// as soon as it arrived, by the link's reply deadline, and the record goes out after the frame gap.
link::CommResult SendBootRecord(link::Link& link, platform::Clock& clock,
                                std::span<const uint8_t> record);

}  // namespace kv8::drive
