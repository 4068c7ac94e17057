#pragma once

#include <functional>
#include <ostream>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/CommandLine.h"

namespace kv8::tools {

// kv8ctl watch: reads the status block every interval and prints it with the operating panel's
// measures in its units, one line per read (and a CSV row with --csv), until `stopRequested`
// says so. A read that fails is reported and the watch goes on, since a long test should outlive
// a dropped reply; a port that goes away is tried again every interval until it comes back.
// kExitSuccess when at least one read came; kExitFailed when none did, the port would not open,
// or the CSV file or standard output could not be written (said at once, and the watch ends).
int RunWatch(const CtlOptions& options, link::Link& link, platform::Clock& clock,
             const std::function<bool()>& stopRequested, std::ostream& out, std::ostream& err);

}  // namespace kv8::tools
