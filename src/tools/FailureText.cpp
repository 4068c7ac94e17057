/*
 * Words link results and reply verdicts for kv8ctl's messages. ExplainFailure splits a result into
 * its low 16 bits, the reply part, and a separately tested write failure flag. A short reply is
 * worded from a verdict that JudgeLastReply takes from the tool port's record.
 */
#include "tools/FailureText.h"

#include <string>

#include "platform/NumberText.h"
#include "tools/ToolLine.h"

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

std::string ExplainShortReply(std::optional<link::ShortReplyVerdict> reply) {
  if (!reply) return "no complete reply";
  const link::ShortReplyVerdict verdict = *reply;
  switch (verdict.kind) {
    case link::ShortReply::Nothing:
      return "no reply";
    case link::ShortReply::Exception:
      // The exception code is worded through ExceptionText, so code 3 reads "the node answered
      // with exception 3: illegal data value".
      return "the node answered with " + ExceptionText(verdict.exceptionCode);
    case link::ShortReply::Garbled:
      return kBadReplyText;
    case link::ShortReply::Cut:
      // Cut, and any kind the switch does not list, falls through to the text below.
      break;
  }
  return "a reply shorter than expected";
}

}  // namespace

// Code 2 gives "exception 2: illegal data address"; a code the table lacks, such as 7, stays
// "exception 7".
std::string ExceptionText(uint8_t code) {
  std::string text = "exception " + std::to_string(code);
  for (const ExceptionName& name : kExceptionNames) {
    if (name.code == code) text += std::string(": ") + name.text;
  }
  return text;
}

link::ShortReplyVerdict JudgeLastReply(const link::Link& link) {
  const link::PortRecord* record = link.driver.Record(kToolPort);
  // Without a record for the tool port the verdict is a value-initialised one.
  return record != nullptr ? link::JudgeShortReply(*record) : link::ShortReplyVerdict{};
}

std::string ExplainFailure(link::CommResult result, std::optional<link::ShortReplyVerdict> reply) {
  std::string text;
  // Only the low 16 bits choose the reply text; the write flag is tested after this, so a result
  // can report both.
  const link::CommResult replyPart = result & 0xFFFF;
  if (replyPart == link::kReadCallFailed) {
    text = "the port failed to read";
  } else if (replyPart == link::kBadReply) {
    text = kBadReplyText;
  } else if (replyPart >= link::kReplyShort && replyPart <= link::kReplyShort + 0xFF) {
    text = ExplainShortReply(reply);
  } else if (replyPart != 0) {
    text = "unexpected result";
  }
  if ((result & link::kWriteFailed) == 0) return text;
  // The write flag alone gives "the request could not be written"; together with kBadReply the CRC
  // text follows after "; ".
  return "the request could not be written" + (text.empty() ? "" : "; " + text);
}

std::string ResultText(link::CommResult result) {
  return platform::HexText(static_cast<uint32_t>(result), 8);
}

}  // namespace kv8::tools
