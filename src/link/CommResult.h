#pragma once

#include <cstdint>

namespace kv8::link {

// Result of every link operation: 0 success, failure bits combined by OR; the register
// transactions return -1 while the link is not connected. The codes are not distinct bits: some
// share a value (0x100 a failed baud-rate change or a failed read call; 0x200 a short
// acknowledgement or a refused full-length reply) and 0x300 is 0x100 | 0x200, so a result tells
// success from failure but not always which step failed.
using CommResult = int32_t;

inline constexpr CommResult kCommOk = 0;
inline constexpr CommResult kNotConnected = -1;
inline constexpr CommResult kPortAlreadyOpen = 1;
inline constexpr CommResult kOpenFailed = 2;
inline constexpr CommResult kCloseRefused = 4;
inline constexpr CommResult kLineDisciplineFailed = 8;  // internal to OpenPort, surfaces as 2
inline constexpr CommResult kTimeoutsFailed = 16;       // internal to OpenPort, surfaces as 2
inline constexpr CommResult kReadSettingsFailed = 32;
inline constexpr CommResult kWriteSettingsFailed = 64;
inline constexpr CommResult kPortNameReopenFailed = 0x80;
inline constexpr CommResult kBaudRateFailed = 0x100;
inline constexpr CommResult kReadCallFailed = 0x100;
inline constexpr CommResult kAcknowledgeShort = 0x200;
// A reply of the expected length that is not the request's answer: wrong CRC, or another function
// code, a read's byte count or a write echo's register that does not match the request.
inline constexpr CommResult kBadReply = 0x200;
inline constexpr CommResult kAcknowledgeWrong = 0x300;
inline constexpr CommResult kReplyShort = 0x300;  // plus byte 1 of the receive buffer
inline constexpr CommResult kByteSizeFailed = 0x800;
inline constexpr CommResult kParityFailed = 0x1000;
inline constexpr CommResult kStopBitsFailed = 0x2000;
inline constexpr CommResult kWriteFailed = 0x1000000;

}  // namespace kv8::link
