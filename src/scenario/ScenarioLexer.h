#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv8::scenario {

struct Token {
  std::string text;     // a string's text with its escapes resolved, or the word as written
  bool quoted = false;  // it was a double-quoted string
};

struct ScenarioLine {
  int number = 0;  // 1-based line number in its file
  std::vector<Token> tokens;
};

// The first line that cannot be read.
struct LexError {
  int line = 0;  // 1-based
  std::string message;
};

struct LexResult {
  std::vector<ScenarioLine> lines;  // blank and comment-only lines are left out
  std::optional<LexError> error;
};

// One command per line; `#` starts a comment outside a string; a string is in double quotes with
// \" \\ \t \n escapes.
LexResult LexScenario(const std::string& text);

}  // namespace kv8::scenario
