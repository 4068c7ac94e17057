#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/ScenarioLexer.h"

namespace kv8::scenario {

// A line that does not hold: its message says what was expected and what was found.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of a line after its command word.
using Args = std::vector<Token>;

[[noreturn]] void Fail(const std::string& message);

// The argument at `index`; a missing one fails the line naming `what`.
const Token& Arg(const Args& args, size_t index, std::string_view what);
// A number as the format writes it (never a quoted one).
int64_t Number(const Token& token);
bool OnOff(const Token& token);

// Text in quotes with its escapes, as the format writes a string.
std::string Quoted(const std::string& text);
// "01 04 00 10": bytes as `expect tx` and the trace show them.
std::string Hex(const std::vector<uint8_t>& bytes);
// Hexadecimal bytes, one or two digits each with an optional 0x, in any number of words and
// strings.
std::vector<uint8_t> ParseHexBytes(Args::const_iterator first, Args::const_iterator last);

}  // namespace kv8::scenario
