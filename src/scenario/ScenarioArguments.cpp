/*
 * Helpers that scenario commands use to read their arguments and to format bytes and text. Every
 * malformed argument ends in Fail, which throws ScenarioFailure, so the line that held it fails
 * with a message naming what was expected and what was found.
 */
#include "scenario/ScenarioArguments.h"

#include <charconv>
#include <iomanip>
#include <optional>
#include <sstream>

#include "forms/Property.h"
#include "platform/NumberText.h"

namespace kv8::scenario {

void Fail(const std::string& message) {
  throw ScenarioFailure(message);
}

const Token& Arg(const Args& args, size_t index, std::string_view what) {
  if (index >= args.size()) Fail("missing " + std::string(what));
  return args[index];
}

int64_t Number(const Token& token) {
  const std::optional<int64_t> value = platform::ParseNumberText(token.text);
  // A quoted token fails even when its text parses, so a 5 in quotes is a string, not a number.
  if (!value || token.quoted) Fail("not a number: " + token.text);
  return *value;
}

bool OnOff(const Token& token) {
  if (token.text == "on") return true;
  if (token.text == "off") return false;
  // Fail never returns, so no value is needed after it.
  Fail("expected on or off, got " + token.text);
}

std::string Quoted(const std::string& text) {
  return forms::FormatPropertyValue(forms::PropertyValue(text));
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Each byte becomes two uppercase digits separated by single spaces, with int{} so it prints
    // as a number, not a character: {1, 4, 0, 16} gives "01 04 00 10".
    out << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
        << int{bytes[i]};
  }
  return out.str();
}

std::vector<uint8_t> ParseHexBytes(Args::const_iterator first, Args::const_iterator last) {
  std::vector<uint8_t> bytes;
  for (auto it = first; it != last; ++it) {
    // Each token is split on whitespace, so one quoted "01 04" and the two bare words 01 04 give
    // the same bytes.
    std::istringstream words(it->text);
    std::string word;
    while (words >> word) {
      std::string_view digits = word;
      // The prefix is stripped only when digits follow it, so a bare "0x" stays as it is and then
      // fails because parsing stops at the x.
      if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
      }
      // from_chars takes no sign, so "-1" is not read as FF.
      unsigned value = 0;
      const char* end = digits.data() + digits.size();
      const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
      // "A" gives 0A and "0x1f" gives 1F, while "100", "-1" and "G" fail.
      if (digits.empty() || digits.size() > 2 || error != std::errc() || stop != end) {
        Fail("not a hexadecimal byte: " + word);
      }
      bytes.push_back(static_cast<uint8_t>(value));
    }
  }
  return bytes;
}

}  // namespace kv8::scenario
