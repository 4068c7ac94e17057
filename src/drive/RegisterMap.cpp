/*
 * Finds the first table entry whose registers cover an address by a linear scan: address 3 finds
 * an entry at 2 that takes 2 registers.
 */
#include "drive/RegisterMap.h"

namespace kv8::drive {

const RegisterEntry* FindRegister(std::span<const RegisterEntry> table, int32_t address) {
  for (const RegisterEntry& entry : table) {
    if (address >= entry.address && address < entry.address + entry.registers) return &entry;
  }
  return nullptr;
}

}  // namespace kv8::drive
