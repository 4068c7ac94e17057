#pragma once

#include <cstdint>
#include <string_view>

#include "forms/ControlKind.h"

namespace kv8::forms {

// Design-time flags of a control; a control without them is visible and enabled.
enum DesignFlag : uint32_t {
  kShown = 0,
  kHidden = 1u << 0,
  kDisabled = 1u << 1,
  kNumbersOnly = 1u << 2,  // the edit lets only digits be typed
  kReadOnly = 1u << 3,
  kCollapsed = 1u << 4,  // a category header that starts collapsed
};

// One row of a window's design table: what the form designer would hold for the control.
struct ControlDesign {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // empty: the window itself
  std::string_view text;    // caption or text
  uint32_t flags;
};

}  // namespace kv8::forms
