#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace kv8::tools {

// The status block (input registers 0 to 15, normal mode) as names and values: alarm and status
// bits by name, the measurements decoded by their register form. `data` is the reply's data
// area, register i at bytes 2i and 2i + 1.
void PrintStatusBlock(std::span<const uint8_t> data, std::ostream& out);

}  // namespace kv8::tools
