/*
 * Turns scenario text into numbered lines of tokens. LexLine reads one line left to right. A bare
 * word runs until a blank, a tab, a CR, a quote or '#', so `a"b"#c` gives the tokens a and b. A
 * quoted string keeps its spaces and resolves its escapes. LexScenario numbers lines from 1 and
 * drops lines left with no tokens. It stops at the first line that cannot be lexed, and returns
 * that line's number and message along with the lines read before it.
 */
#include "scenario/ScenarioLexer.h"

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
          // A backslash at the very end of the line leaves the string open, so it is reported as
          // not closed.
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
    std::string message;
    if (!LexLine(line, parsed.tokens, message)) {
      result.error = LexError{number, std::move(message)};
      return result;
    }
    if (!parsed.tokens.empty()) result.lines.push_back(std::move(parsed));
  }
  return result;
}

}  // namespace kv8::scenario
