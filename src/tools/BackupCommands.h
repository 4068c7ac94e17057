#pragma once

#include <ostream>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/CommandLine.h"
#include "tools/StopNoticingClock.h"

namespace kv8::tools {

// backup, diff and restore: the parameter file against the drive, with the window's file format
// and operations. diff and restore read and check the file before the port opens, so a bad file
// puts nothing on the line. Results go to `out`, messages and warnings to `err`. Returns the
// exit status: kExitSuccess, kExitFailed (the port or the drive), kExitUsage (a bad file, or
// another drive's file without --force), kExitDifferences, kExitStopped (a restore stopped by a
// SIGINT or SIGTERM, seen through `clock`, between two parameters or before the store).
int RunParameterFileCommand(const CtlOptions& options, link::Link& link, StopNoticingClock& clock,
                            std::ostream& out, std::ostream& err);

}  // namespace kv8::tools
