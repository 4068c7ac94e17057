#include "sim/ModelTable.h"

#include <array>

namespace kv8::sim {
namespace {

struct ModelRow {
  uint8_t code;
  int variant;
};

// Q1-300 and Q1-400 of each variant.
constexpr std::array<ModelRow, 10> kModels = {{
    {16, 0},
    {32, 0},
    {17, 1},
    {33, 1},
    {18, 2},
    {34, 2},
    {19, 3},
    {35, 3},
    {20, 4},
    {36, 4},
}};

}  // namespace

std::optional<int> VariantOfModel(uint8_t modelCode) {
  for (const ModelRow& row : kModels) {
    if (row.code == modelCode) return row.variant;
  }
  return std::nullopt;
}

ModelTraits TraitsOfModel(uint8_t modelCode) {
  const int variant = VariantOfModel(modelCode).value_or(0);
  // Variant 0 drives take commands from the line directly and carry a watch dog; the others
  // obey motion commands only once the mode word hands control to the PC.
  return ModelTraits{variant, variant == 0, variant != 0};
}

}  // namespace kv8::sim
