#pragma once

#include <cstddef>
#include <cstdint>

namespace kv8::link {

// CRC-16/MODBUS (reflected 0xA001, init 0xFFFF) by the two 256-entry byte tables; the low byte of
// the result goes on the line first.
uint16_t ModbusCrc16(const uint8_t* data, size_t length);

}  // namespace kv8::link
