#pragma once

#include <cstdint>
#include <string>

#include "link/CommResult.h"
#include "link/PortDriver.h"

namespace kv8::tools {

// "exception 2: illegal data address".
std::string ExceptionText(uint8_t code);

// What a failed transaction's result says, for the person reading kv8ctl's message; `record` is
// the port's, with the reply as it came.
std::string ExplainFailure(link::CommResult result, const link::PortRecord& record);

// The result as kv8ctl prints it: "0x00000383".
std::string ResultText(link::CommResult result);

}  // namespace kv8::tools
