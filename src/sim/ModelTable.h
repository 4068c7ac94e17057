#pragma once

#include <cstdint>
#include <optional>

namespace kv8::sim {

// What a model code means to the drive's firmware: which variant of the family it is, and so
// whether the watch dog exists and whether motion commands need PC control first.
struct ModelTraits {
  int variant = 0;
  bool hasWatchDog = true;
  bool needsPcControl = false;
};

// The variant of a known model code; nothing for a code outside the family.
std::optional<int> VariantOfModel(uint8_t modelCode);

// Traits of a model code. A code outside the family behaves as a variant 0 drive.
ModelTraits TraitsOfModel(uint8_t modelCode);

}  // namespace kv8::sim
