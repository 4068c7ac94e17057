#pragma once

#include <ostream>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/Audience.h"
#include "tools/CommandLine.h"

namespace kv8::tools {

// kv8ctl scan: the identity read at every node of the range, at every baud rate asked, each with
// the scan's own short timeout instead of the link's fixed waits. Lists the nodes that answered
// as they are found; returns kExitSuccess when at least one drive was found, kExitFailed when
// none was or the port failed.
int RunScan(const CtlOptions& options, link::Link& link, platform::Clock& clock,
            const Audience& audience, std::ostream& out, std::ostream& err);

}  // namespace kv8::tools
