#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv8::forms {

// The form library's conversion error: raised by a failed conversion of typed text, shown by the
// event loop in the error box, after which the loop goes on.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The form library's decimal text-to-integer conversion: an optional sign, then one or more decimal
// digits, nothing else, within the signed 32-bit range. Spaces before or after the number, a
// hexadecimal form and anything out of range are refused with ConversionError, whose message is
// "'TEXT' is not a valid integer value".
int32_t StrToInt(std::string_view text);

}  // namespace kv8::forms
