#include "tools/StatusReport.h"

namespace kv8::tools {

// Built without the drive's register map: the words printed by the read are all there is.
void PrintStatusBlock(std::span<const uint8_t>, std::ostream&) {}

}  // namespace kv8::tools
