#include "drive/ParameterText.h"

#include <algorithm>

namespace kv8::drive {

int32_t CheckNumericText(std::string_view text) {
  if (text.size() >= kNumericTextBufferBytes) return kNumericTextRefused;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  // Bytes of a character beyond ASCII are no digit either, so the text's encoding does not matter.
  const bool digitsOnly =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digitsOnly ? kNumericTextAccepted : kNumericTextRefused;
}

}  // namespace kv8::drive
