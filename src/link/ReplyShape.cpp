#include "link/ReplyShape.h"

#include <algorithm>

#include "link/Crc16.h"

namespace kv8::link {
namespace {

// What a reply of the expected length must repeat of its request, by function code: a read
// states the byte count of the registers asked; a write echo repeats the register and the value
// written (FC 06), or the first register and the quantity (FC 16).
enum class ReplyCheck { ByteCount, EchoHeader };

struct ReplyForm {
  uint8_t function;
  ReplyCheck check;
};

constexpr ReplyForm kReplyForms[] = {
    {3, ReplyCheck::ByteCount},
    {4, ReplyCheck::ByteCount},
    {6, ReplyCheck::EchoHeader},
    {16, ReplyCheck::EchoHeader},
};

}  // namespace

ReplyShape JudgeShape(const Frame& request, const Frame& reply) {
  if (request.length < kRequestBytes) return ReplyShape::Foreign;
  const uint8_t function = request.bytes[1];
  if (reply.bytes[1] == (function | kExceptionBit)) return ReplyShape::Exception;
  if (reply.bytes[1] != function) return ReplyShape::Foreign;
  for (const ReplyForm& form : kReplyForms) {
    if (form.function != function) continue;
    switch (form.check) {
      case ReplyCheck::ByteCount: {
        const uint32_t registers = uint32_t{request.bytes[4]} << 8 | request.bytes[5];
        return reply.bytes[2] == 2 * registers &&
                       reply.bytes[2] + kReplyHeaderBytes + kCrcBytes == reply.length
                   ? ReplyShape::Answer
                   : ReplyShape::Foreign;
      }
      case ReplyCheck::EchoHeader:
        return std::equal(request.bytes.begin() + 2, request.bytes.begin() + 6,
                          reply.bytes.begin() + 2)
                   ? ReplyShape::Answer
                   : ReplyShape::Foreign;
    }
  }
  return ReplyShape::Answer;
}

ShortReplyVerdict JudgeShortReply(const PortRecord& record) {
  constexpr uint32_t kExceptionCodeAt = 2;
  constexpr uint32_t kExceptionBytes = 5;
  constexpr uint32_t kCrcAt = kExceptionBytes - 2;
  if (record.bytesRead < 2) return {ShortReply::Nothing};
  const uint8_t* bytes = record.receiveBuffer.data();
  if ((bytes[1] & kExceptionBit) == 0 || record.bytesRead < kExceptionBytes) {
    return {ShortReply::Cut};
  }
  const uint16_t received = static_cast<uint16_t>(bytes[kCrcAt + 1] << 8 | bytes[kCrcAt]);
  if (record.bytesRead > kExceptionBytes || received != ModbusCrc16(bytes, kCrcAt)) {
    return {ShortReply::Garbled};
  }
  return {ShortReply::Exception, bytes[kExceptionCodeAt]};
}

}  // namespace kv8::link
