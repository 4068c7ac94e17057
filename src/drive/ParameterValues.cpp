/*
 * Keeps one int32 per row of the parameter table. Each row's slot is found by a linear search of
 * the table for the row's register. FromRegisters fills every slot from a raw holding-register
 * block, and Find reaches a value by name through FindParameterByName and then At. At and Set
 * throw std::invalid_argument for a row whose register the table lacks.
 */
#include "drive/ParameterValues.h"

#include <stdexcept>
#include <string>

#include "drive/RegisterDecoders.h"

namespace kv8::drive {
namespace {

// By the row's register rather than its address, so that a copy of a row finds its value too.
size_t RowIndex(const ParameterRow& row) {
  // The first table row with the same register wins.
  for (size_t index = 0; index < kParameterTable.size(); ++index) {
    if (kParameterTable[index].reg == row.reg) return index;
  }
  throw std::invalid_argument("not a row of the parameter table: " + std::string(row.name));
}

}  // namespace

ParameterValues ParameterValues::FromRegisters(std::span<const uint16_t> registers) {
  ParameterValues values;
  for (const ParameterRow& row : kParameterTable) {
    // The span is indexed directly, so it must reach every row's last register. For a two-register
    // row at 10, registers[10] is the high word and registers[11] the low: 0x0001 and 0x0002 give
    // 65538, 0xFFFF and 0xFFFF give -1.
    const auto reg = static_cast<size_t>(row.reg);
    values.Set(row, row.width == ParameterWidth::Word16
                        ? registers[reg]
                        : JoinLong({.high = registers[reg], .low = registers[reg + 1]}));
  }
  return values;
}

int32_t ParameterValues::At(const ParameterRow& row) const {
  return values_[RowIndex(row)];
}

void ParameterValues::Set(const ParameterRow& row, int32_t value) {
  values_[RowIndex(row)] = value;
}

std::optional<int32_t> ParameterValues::Find(std::string_view name) const {
  const ParameterRow* row = FindParameterByName(name);
  if (row == nullptr) return std::nullopt;
  return At(*row);
}

}  // namespace kv8::drive
