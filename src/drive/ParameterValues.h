#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "drive/ParameterTable.h"

namespace kv8::drive {

// The parameter set as values, one per row of the parameter table: a one-register parameter as
// its register (0 to 65535), a two-register one as one signed 32-bit value.
class ParameterValues {
 public:
  // From holding registers 0 onwards as a block read brings them; at least every parameter's.
  static ParameterValues FromRegisters(std::span<const uint16_t> registers);

  // `row` must be a row of the parameter table (std::invalid_argument otherwise).
  int32_t At(const ParameterRow& row) const;
  void Set(const ParameterRow& row, int32_t value);
  // By the table's name ("DistancePerRev"), as a parameter file names it; none for a name the
  // table does not have.
  std::optional<int32_t> Find(std::string_view name) const;

  bool operator==(const ParameterValues&) const = default;

 private:
  std::array<int32_t, kParameterTable.size()> values_{};
};

}  // namespace kv8::drive
