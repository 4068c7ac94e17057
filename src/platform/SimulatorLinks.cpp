#include "platform/SimulatorLinks.h"

#include <cstdlib>

namespace kv8::platform {

std::string SimulatorLinkFolder() {
  // An empty XDG_RUNTIME_DIR counts as unset, as in the shell's ${XDG_RUNTIME_DIR:-/tmp}.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const std::string base = (runtimeDir != nullptr && *runtimeDir != '\0') ? runtimeDir : "/tmp";
  return base + "/kv8-sim";
}

}  // namespace kv8::platform
