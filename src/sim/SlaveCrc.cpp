/*
 * Computes, appends and checks the CRC that closes each frame on the simulated line. The check
 * recomputes the CRC over every byte but the last two and compares it with them.
 */
#include "sim/SlaveCrc.h"

namespace kv8::sim {

uint16_t SlaveCrc16(std::span<const uint8_t> bytes) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
  }
  return crc;
}

void AppendSlaveCrc(std::vector<uint8_t>& frame) {
  const uint16_t crc = SlaveCrc16(frame);
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
}

bool HasValidSlaveCrc(std::span<const uint8_t> frame) {
  // Fewer than three bytes leave no byte for the CRC to cover, so such a frame fails the check.
  if (frame.size() < 3) return false;
  const uint16_t crc = SlaveCrc16(frame.first(frame.size() - 2));
  return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

}  // namespace kv8::sim
