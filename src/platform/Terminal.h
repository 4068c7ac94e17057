#pragma once

namespace kv8::platform {

enum class StandardStream { Input, Output, Error };

// Whether the stream is a terminal a person watches (progress bars, questions), rather than a
// file or pipe a script reads.
bool IsTerminal(StandardStream stream);

}  // namespace kv8::platform
