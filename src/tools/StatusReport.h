#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "drive/RegisterMap.h"
#include "drive/StatusBlock.h"

namespace kv8::tools {

// The status block (input registers 0 to 15, normal mode) as names and values, in register
// order: alarm and status bits by name, the measurements as the operating panel decodes them.
void PrintStatusBlock(const drive::StatusBlock& block, std::ostream& out);

// "0x0005 StopReleased Ready": the word, then the name of every bit set.
std::string BitWordText(uint16_t word, std::span<const drive::BitEntry> bits);

}  // namespace kv8::tools
