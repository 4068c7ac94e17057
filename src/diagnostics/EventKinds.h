#pragma once

#include <array>
#include <string_view>

namespace kv8::diagnostics {

// The kinds of event, as the `kind` column writes them; the window's filter offers them in this
// order, each named by the text of key "kind.KIND".
inline constexpr std::array<std::string_view, 11> kEventKinds = {
    "alarm",     "state", "link",    "drive",    "connection", "command",
    "parameter", "store", "restore", "firmware", "testmode",
};

}  // namespace kv8::diagnostics
