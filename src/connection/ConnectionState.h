#pragma once

#include <cstdint>
#include <string>

#include "connection/LinkStatus.h"

namespace kv8::connection {

inline constexpr int kNoVariant = -1;

// What connecting learned of the node, and the serial settings last taken from the panel (they
// stay between connects).
struct ConnectionState {
  uint8_t NodePresent = 0;
  uint8_t ReservedAccess = 0;
  std::string ModelDesignation;
  int DriveVariant = kNoVariant;

  int32_t baudRate = 0;
  int32_t byteSize = 0;
  uint8_t parityCode = 0;  // 0 none, 1 odd, 2 even
  int32_t stopBits = 0;

  LinkStatusLine status;
};

}  // namespace kv8::connection
