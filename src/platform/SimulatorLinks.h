#pragma once

#include <string>

namespace kv8::platform {

// The folder in which a running simulated drive publishes its ports, one symbolic link to a
// pseudo-terminal slave per port: ${XDG_RUNTIME_DIR}/kv8-sim, or /tmp/kv8-sim without a runtime
// directory. The simulator writes the links and the port listing reads them.
std::string SimulatorLinkFolder();

}  // namespace kv8::platform
