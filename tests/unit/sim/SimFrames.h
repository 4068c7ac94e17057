#pragma once

// Request frames for the simulated drive's tests, built by hand so that each test shows its
// bytes; the CRC comes from the slave's own routine, which SlaveCrcTest pins to known vectors.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sim/SlaveCrc.h"

namespace kv8::sim::testing {

inline std::vector<uint8_t> WithCrc(std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> frame(bytes);
  AppendSlaveCrc(frame);
  return frame;
}

inline std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
  AppendSlaveCrc(frame);
  return frame;
}

inline std::vector<uint8_t> Request(uint8_t node, uint8_t function, uint16_t reg, uint16_t word) {
  return WithCrc({node, function, static_cast<uint8_t>(reg >> 8), static_cast<uint8_t>(reg),
                  static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
}

inline std::vector<uint8_t> WriteMultiple(uint8_t node, uint16_t first,
                                          std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> frame = {node,
                                0x10,
                                static_cast<uint8_t>(first >> 8),
                                static_cast<uint8_t>(first),
                                0,
                                static_cast<uint8_t>(values.size()),
                                static_cast<uint8_t>(2 * values.size())};
  for (uint16_t v : values) {
    frame.push_back(static_cast<uint8_t>(v >> 8));
    frame.push_back(static_cast<uint8_t>(v));
  }
  return WithCrc(frame);
}

}  // namespace kv8::sim::testing
