#include "platform/SimulatorLinks.h"

// The simulated drive publishes pseudo-terminals, which Windows has not: no port is ever one of
// its links.
namespace kv8::platform {

std::string SimulatorLinkFolder() {
  return {};
}

std::string SimulatorLinkLockPath(const std::string& linkPath) {
  return linkPath + ".lock";
}

bool IsLiveSimulatorLink(const std::string&) {
  return false;
}

bool IsStaleSimulatorLink(const std::string&, const std::string&) {
  return false;
}

}  // namespace kv8::platform
