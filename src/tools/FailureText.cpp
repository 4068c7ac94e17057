#include "tools/FailureText.h"

#include <string>

#include "link/ReplyShape.h"
#include "platform/NumberText.h"

namespace kv8::tools {
namespace {

struct ExceptionName {
  uint8_t code;
  const char* text;
};

// The Modbus exception codes.
constexpr ExceptionName kExceptionNames[] = {
    {1, "illegal function"},
    {2, "illegal data address"},
    {3, "illegal data value"},
    {4, "server device failure"},
    {5, "acknowledge"},
    {6, "server device busy"},
    {8, "memory parity error"},
    {10, "gateway path unavailable"},
    {11, "gateway target device failed to respond"},
};

constexpr const char* kBadReplyText = "the reply had a wrong CRC or did not answer the request";

std::string ExplainShortReply(const link::PortRecord& record) {
  const link::ShortReplyVerdict verdict = link::JudgeShortReply(record);
  switch (verdict.kind) {
    case link::ShortReply::Nothing:
      return "no reply";
    case link::ShortReply::Exception:
      return "the node answered with " + ExceptionText(verdict.exceptionCode);
    case link::ShortReply::Garbled:
      return kBadReplyText;
    case link::ShortReply::Cut:
      break;
  }
  return "a reply shorter than expected";
}

}  // namespace

std::string ExceptionText(uint8_t code) {
  std::string text = "exception " + std::to_string(code);
  for (const ExceptionName& name : kExceptionNames) {
    if (name.code == code) text += std::string(": ") + name.text;
  }
  return text;
}

std::string ExplainFailure(link::CommResult result, const link::PortRecord& record) {
  std::string text;
  if ((result & link::kWriteFailed) != 0) text += "the request could not be written; ";
  const link::CommResult reply = result & 0xFFFF;
  if (reply == link::kReadCallFailed) {
    text += "the port failed to read";
  } else if (reply == link::kBadReply) {
    text += kBadReplyText;
  } else if (reply >= link::kReplyShort && reply <= link::kReplyShort + 0xFF) {
    text += ExplainShortReply(record);
  } else if (reply != 0) {
    text += "unexpected result";
  }
  return text;
}

std::string ResultText(link::CommResult result) {
  return platform::HexText(static_cast<uint32_t>(result), 8);
}

}  // namespace kv8::tools
