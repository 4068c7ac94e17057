/*
 * Builds the text of one JSON object piece by piece: Key writes a comma once a field follows the
 * opening brace and then the quoted key, and each Add appends its value in its own format.
 * JsonString quotes text, keeping valid UTF-8 sequences whole, escaping quote, backslash and
 * control characters, and replacing each invalid byte with U+FFFD.
 */
#include "tools/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace kv8::tools {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
size_t Utf8SequenceLength(std::string_view text) {
  // `text` must not be empty: JsonString calls this only while bytes remain.
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t minimum = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  // The lead byte gives the length and its payload bits; a continuation byte or a lead from 0xF8
  // up returns 0.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
  if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  // C0 80 decodes to 0, below the minimum 0x80, and is refused as overlong; ED A0 80 decodes to
  // 0xD800, a surrogate, and is refused too.
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const char c = text.front();
    const size_t length = Utf8SequenceLength(text);
    // Only the one bad byte is replaced and skipped, and the next is judged afresh: C3 followed by
    // '(' gives the replacement and then '('.
    if (length == 0) {
      out += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    if (length > 1) {
      out += text.substr(0, length);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
    text.remove_prefix(length);
  }
  return out + "\"";
}

void JsonLine::Key(std::string_view key) {
  // A size above 1 means a field already follows the opening brace.
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(key);
  text_ += ':';
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view text) {
  Key(key);
  text_ += JsonString(text);
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, int64_t number) {
  Key(key);
  text_ += std::to_string(number);
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, double number) {
  Key(key);
  if (!std::isfinite(number)) {
    text_ += "null";
    return *this;
  }
  // Whole numbers (positions, counts) exactly; others to the six digits a float measure carries,
  // without the noise digits its widening to double adds.
  constexpr double kExactWhole = 9007199254740992.0;  // 2^53
  char digits[32];
  // 3.0 prints "3"; 1e20 is whole but above 2^53 and prints "1e+20"; 0.1f widened to
  // 0.100000001490116 prints "0.1".
  if (std::trunc(number) == number && std::fabs(number) < kExactWhole) {
    std::snprintf(digits, sizeof digits, "%.0f", number);
  } else {
    std::snprintf(digits, sizeof digits, "%.6g", number);
  }
  text_ += digits;
  return *this;
}

JsonLine& JsonLine::AddFixed(std::string_view key, double number, int decimals) {
  // Non-finite values go through Add, which writes null, so this never prints "nan" or "inf".
  if (!std::isfinite(number)) return Add(key, number);
  Key(key);
  char digits[64];
  // 2.5 with 3 decimals gives "2.500".
  std::snprintf(digits, sizeof digits, "%.*f", decimals, number);
  text_ += digits;
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::AddNull(std::string_view key) {
  Key(key);
  text_ += "null";
  return *this;
}

}  // namespace kv8::tools
