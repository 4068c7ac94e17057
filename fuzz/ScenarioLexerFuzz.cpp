// libFuzzer target: the scenario lexer on any bytes. Beyond "no crash, no overrun" (the
// sanitizers' part) it checks what the runner relies on: line numbers that exist and only rise,
// no empty line kept, an error on a line after every kept one, and words that hold none of the
// characters that end a word.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/NumberText.h"
#include "scenario/ScenarioLexer.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "scenario lexer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const kv8::scenario::LexResult result = kv8::scenario::LexScenario(text);

  int lineCount = 1;
  for (char c : text)
    lineCount += c == '\n' ? 1 : 0;

  int previous = 0;
  for (const kv8::scenario::ScenarioLine& line : result.lines) {
    Require(line.number > previous && line.number <= lineCount, "line number out of order");
    Require(!line.tokens.empty(), "a kept line without tokens");
    previous = line.number;
    for (const kv8::scenario::Token& token : line.tokens) {
      if (token.quoted) continue;
      Require(!token.text.empty(), "an empty word");
      Require(token.text.find_first_of(" \t\r\"#\n") == std::string::npos,
              "a word holds a character that ends words");
      // Every word may reach the number parser.
      (void)kv8::platform::ParseNumberText(token.text);
    }
  }
  if (result.error) {
    Require(result.error->line > previous && result.error->line <= lineCount,
            "error line out of order");
    Require(!result.error->message.empty(), "an error without a message");
  }
  return 0;
}
