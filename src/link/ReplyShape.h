#pragma once

#include "link/Frame.h"

namespace kv8::link {

// What a reply whose CRC is good is to the request it follows: its answer, an exception reply of
// that function, or something else (another function code, a read's byte count or a write echo's
// register, value or quantity that does not match the request).
enum class ReplyShape { Answer, Exception, Foreign };

// The slave address is not compared: a drive answering under another address is still heard.
ReplyShape JudgeShape(const Frame& request, const Frame& reply);

}  // namespace kv8::link
