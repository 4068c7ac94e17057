#pragma once

#include <ostream>

#include "drive/StatusBlock.h"

namespace kv8::tools {

// The status block (input registers 0 to 15, normal mode) as names and values, in register
// order: alarm and status bits by name, the measurements as the operating panel decodes them.
void PrintStatusBlock(const drive::StatusBlock& block, std::ostream& out);

}  // namespace kv8::tools
