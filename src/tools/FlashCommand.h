#pragma once

#include <istream>
#include <ostream>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/Audience.h"
#include "tools/CommandLine.h"
#include "tools/StopNoticingClock.h"

namespace kv8::tools {

// How long a drive may take to answer again after the last record: it restarts into the new
// firmware.
inline constexpr int kRestartPatienceMs = 15'000;

// kv8ctl flash: the firmware upload through the same steps as the firmware panel. The image is
// checked before anything is sent; unless the drive already waits in its boot loader, it must
// answer its identity read at the node first. After the last record the line is opened again at
// the drive's own settings and the identity read back. kExitSuccess only when the last record
// was acknowledged and the drive answers again; kExitUsage for a refused image, or when no
// --yes was given and there is no terminal to ask on; kExitStopped when a SIGINT or SIGTERM
// (seen through `clock`) stopped it between two records, or before the upload began;
// kExitFailed otherwise.
int RunFlash(const CtlOptions& options, link::Link& link, StopNoticingClock& clock,
             const Audience& audience, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kv8::tools
