#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kv8::sim {

// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF), computed bit by bit as a
// small slave firmware does it.
uint16_t SlaveCrc16(std::span<const uint8_t> bytes);

// Appends the CRC of what `frame` holds, low byte first as the line carries it.
void AppendSlaveCrc(std::vector<uint8_t>& frame);

// True when the last two bytes are the CRC of the bytes before them.
bool HasValidSlaveCrc(std::span<const uint8_t> frame);

}  // namespace kv8::sim
