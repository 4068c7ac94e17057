#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv8::link {

// The parity texts the serial panel offers and kv8ctl accepts, with the code SetParity takes.
struct ParityName {
  std::string_view text;
  uint8_t code;
};

inline constexpr ParityName kParityNames[] = {{"no", 0}, {"odd", 1}, {"even", 2}};

// The code of a parity text as written (case and spaces count), or nothing.
constexpr std::optional<uint8_t> ParityCode(std::string_view text) {
  for (const ParityName& name : kParityNames) {
    if (name.text == text) return name.code;
  }
  return std::nullopt;
}

}  // namespace kv8::link
