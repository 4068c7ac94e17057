#pragma once

#include <cstdint>

namespace kv8::backup {

// The language of the file's comments and of the messages: the caption language of the window;
// kv8ctl speaks English.
enum class TextLanguage : uint8_t { Italian, English };

}  // namespace kv8::backup
