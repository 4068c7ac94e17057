#pragma once

#include "link/PortDriver.h"
#include "platform/Clock.h"

namespace kv8::tools {

inline constexpr int kQuietLineMs = 20;
inline constexpr int kQuietLineLongestMs = 300;

// A process cannot know what an earlier one left on the line: a late reply may still be on its
// way. Reads and drops what comes on the open `port` until nothing came for kQuietLineMs, for
// kQuietLineLongestMs at most, then gives the port its own timeouts back.
void DiscardUntilQuiet(link::PortDriver& driver, int port, platform::Clock& clock);

}  // namespace kv8::tools
