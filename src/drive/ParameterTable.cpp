/*
 * Looks up rows of the parameter table, by first register or by exact name. Each search walks the
 * table in order and returns a pointer into the static table for the first match, or null when
 * there is none.
 */
#include "drive/ParameterTable.h"

#include <algorithm>

namespace kv8::drive {

// The second register of a two-register parameter matches no row.
const ParameterRow* FindParameterByRegister(int32_t reg) {
  const auto found = std::find_if(kParameterTable.begin(), kParameterTable.end(),
                                  [reg](const ParameterRow& row) { return row.reg == reg; });
  return found == kParameterTable.end() ? nullptr : &*found;
}

const ParameterRow* FindParameterByName(std::string_view name) {
  const auto found = std::find_if(kParameterTable.begin(), kParameterTable.end(),
                                  [name](const ParameterRow& row) { return row.name == name; });
  return found == kParameterTable.end() ? nullptr : &*found;
}

}  // namespace kv8::drive
