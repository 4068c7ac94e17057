#pragma once

#include "link/CommResult.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/CommandLine.h"

namespace kv8::tools {

// The write of `options` (write, write-long or write-multiple) to every drive on the line: sent
// to address 0, which no drive answers, and followed by the turnaround wait so that the drives
// have carried it out before anything else is sent. 0, or kWriteFailed.
link::CommResult SendBroadcast(const CtlOptions& options, link::Link& link, platform::Clock& clock);

}  // namespace kv8::tools
