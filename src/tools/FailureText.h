#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/CommResult.h"
#include "link/Link.h"
#include "link/ReplyShape.h"

namespace kv8::tools {

// "exception 2: illegal data address".
std::string ExceptionText(uint8_t code);

// What the reply read of the exchange that has just ended delivered. Taken before any other
// exchange runs: the next one reuses the receive buffer, and a result's function byte after fewer
// than two bytes is left over from an earlier read.
link::ShortReplyVerdict JudgeLastReply(const link::Link& link);

// What a failed exchange's result says, for the person reading kv8ctl's message. `reply` is that
// exchange's own reply read; without it (the result of several exchanges) a short reply is told
// only as incomplete, never from another exchange's bytes.
std::string ExplainFailure(link::CommResult result, std::optional<link::ShortReplyVerdict> reply);

// The result as kv8ctl prints it: "0x00000383".
std::string ResultText(link::CommResult result);

}  // namespace kv8::tools
