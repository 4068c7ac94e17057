#pragma once

#include <string>

namespace kv8::gui {

// Where the event log keeps its files: $XDG_STATE_HOME/kv8/events, without XDG_STATE_HOME
// ~/.local/state/kv8/events. Empty when neither a state folder nor a home is known.
std::string EventFolder();

}  // namespace kv8::gui
