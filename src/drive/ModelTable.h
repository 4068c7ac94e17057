#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kv8::drive {

struct ModelRow {
  int modelCode;
  std::string_view designation;
  int variant;
};

inline constexpr std::array kModelTable = {
    ModelRow{16, "KV8-Q1-300-AA-T2-N", 0}, ModelRow{32, "KV8-Q1-400-AA-T2-N", 0},
    ModelRow{17, "KV8-Q1-300-DD-T2-N", 1}, ModelRow{33, "KV8-Q1-400-DD-T2-N", 1},
    ModelRow{18, "KV8-Q1-300-FF-T2-N", 2}, ModelRow{34, "KV8-Q1-400-FF-T2-N", 2},
    ModelRow{19, "KV8-Q1-300-GG-T2-N", 3}, ModelRow{35, "KV8-Q1-400-GG-T2-N", 3},
    ModelRow{20, "KV8-Q1-300-HH-T2-N", 4}, ModelRow{36, "KV8-Q1-400-HH-T2-N", 4},
};

// The row of a model code; nothing for a node that is not recognised.
std::optional<ModelRow> FindModel(int modelCode);

// A drive of variant 1 to 4 ignores the store (like the motion commands) without PC control.
constexpr bool StoreNeedsPcControl(int variant) {
  return variant != 0;
}

}  // namespace kv8::drive
