#include "scenario/ScenarioLexer.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace kv8::scenario {
namespace {

bool LexLine(const std::string& line, std::vector<Token>& tokens, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token token{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i >= line.size()) break;
          const char e = line[i++];
          switch (e) {
            case '"':
              d = '"';
              break;
            case '\\':
              d = '\\';
              break;
            case 't':
              d = '\t';
              break;
            case 'n':
              d = '\n';
              break;
            default:
              error = std::string("unknown escape \\") + e;
              return false;
          }
        }
        token.text.push_back(d);
      }
      if (!closed) {
        error = "string not closed";
        return false;
      }
      tokens.push_back(std::move(token));
    } else {
      Token token;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '"' && line[i] != '#') {
        token.text.push_back(line[i++]);
      }
      tokens.push_back(std::move(token));
    }
  }
  return true;
}

}  // namespace

LexResult LexScenario(const std::string& text) {
  LexResult result;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScenarioLine parsed{number, {}};
    std::string error;
    if (!LexLine(line, parsed.tokens, error)) {
      result.error = std::to_string(number) + ": " + error;
      return result;
    }
    if (!parsed.tokens.empty()) result.lines.push_back(std::move(parsed));
  }
  return result;
}

std::optional<int64_t> ParseScenarioNumber(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && digits.front() == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  const auto signedValue = static_cast<int64_t>(value);
  return negative ? -signedValue : signedValue;
}

}  // namespace kv8::scenario
