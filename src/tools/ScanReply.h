#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "drive/DriveReads.h"

namespace kv8::tools {

// The identity read a scan sends to each node: input registers 16 and 17 (function 04), the
// same request the connect's identification makes.
std::array<uint8_t, 8> IdentityRequest(uint8_t node);

enum class ScanAnswer : uint8_t {
  Silent,        // nothing came
  Found,         // a whole identity reply from the node asked
  Exception,     // the node asked refused the read: something is there, not a KV8 drive
  OtherAddress,  // a sound reply carrying another address: it does not count for this node
  Garbled,       // bytes that are no sound reply (two drives on one address, noise)
};

struct ScanVerdict {
  ScanAnswer answer = ScanAnswer::Silent;
  std::optional<drive::DriveIdentity> identity;  // Found
  uint8_t exceptionCode = 0;                     // Exception
  uint8_t address = 0;                           // OtherAddress
};

// What `reply`, everything that came after the request to `node`, says.
ScanVerdict JudgeScanReply(uint8_t node, std::span<const uint8_t> reply);

}  // namespace kv8::tools
