#pragma once

#include <ostream>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/CommandLine.h"

namespace kv8::tools {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;        // bad usage, or a bad file
inline constexpr int kExitDifferences = 3;  // diff found some; restore did not get all kept
// Stopped by SIGINT or SIGTERM between two steps (the shell's code for a process ended by SIGINT).
inline constexpr int kExitStopped = 130;

// One kv8ctl run over `link`: opens port 0 as the connect sequence does (name, open, baud, data
// bits, parity, stop bits), marks the link connected, runs the one transaction of `options` with
// the link's own waits and rules, and prints its data and its CommResult to `out`. Messages and
// the frame trace go to `err`. A write to node 0 goes to every drive and awaits no reply.
// Returns kExitSuccess for a zero result, else kExitFailed.
int RunCommand(const CtlOptions& options, link::Link& link, platform::Clock& clock,
               std::ostream& out, std::ostream& err);

}  // namespace kv8::tools
