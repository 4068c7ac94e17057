#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv8::tools {

// One JSON object on one line, built field by field in the order added, for scripts that read
// kv8ctl's output with --json.
class JsonLine {
 public:
  JsonLine& Add(std::string_view key, std::string_view text);
  JsonLine& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
  JsonLine& Add(std::string_view key, int64_t number);
  JsonLine& Add(std::string_view key, int number) { return Add(key, int64_t{number}); }
  JsonLine& Add(std::string_view key, uint32_t number) { return Add(key, int64_t{number}); }
  // Whole numbers exactly, others to six significant digits (the measures are floats); NaN and
  // infinities as null, which JSON has no other way to say.
  JsonLine& Add(std::string_view key, double number);
  JsonLine& Add(std::string_view key, bool value);
  // What is not known (the port of a command line that was refused) is null, not left out, so
  // that an event type keeps its keys.
  JsonLine& AddNull(std::string_view key);
  // A finite number with a fixed count of decimals (times in seconds to the millisecond).
  JsonLine& AddFixed(std::string_view key, double number, int decimals);

  // The object with its closing brace, without the line end.
  std::string Text() const { return text_ + "}"; }

 private:
  void Key(std::string_view key);

  std::string text_ = "{";
};

// `text` as a JSON string, quotes included. Control characters become escapes; bytes that are
// not valid UTF-8 become U+FFFD, so that the line is valid JSON whatever a file name holds.
std::string JsonString(std::string_view text);

}  // namespace kv8::tools
