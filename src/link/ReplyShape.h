#pragma once

#include <cstdint>

#include "link/Frame.h"
#include "link/PortDriver.h"

namespace kv8::link {

// Sizes and marks of the RTU frames that the framing and the judging of replies share.
inline constexpr uint32_t kRequestBytes = 8;
inline constexpr uint32_t kReplyHeaderBytes = 3;  // address, function, byte count
inline constexpr uint32_t kCrcBytes = 2;
inline constexpr uint8_t kExceptionBit = 0x80;

// What a reply whose CRC is good is to the request it follows: its answer, an exception reply of
// that function, or something else (another function code, a read's byte count or a write echo's
// register, value or quantity that does not match the request).
enum class ReplyShape { Answer, Exception, Foreign };

// The slave address is not compared: a drive answering under another address is still heard.
ReplyShape JudgeShape(const Frame& request, const Frame& reply);

// What the read of a reply that came shorter than expected delivered: nothing (fewer than two
// bytes), an exception frame with a good CRC and nothing after it, a garbled one, or the start
// of some other reply. Byte 1 left from an earlier read is never taken for this reply's.
enum class ShortReply { Nothing, Exception, Garbled, Cut };

struct ShortReplyVerdict {
  ShortReply kind = ShortReply::Nothing;
  uint8_t exceptionCode = 0;  // for Exception
};

ShortReplyVerdict JudgeShortReply(const PortRecord& record);

}  // namespace kv8::link
