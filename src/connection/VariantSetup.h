#pragma once

#include "forms/Application.h"

namespace kv8::connection {

// Adapts the operating and parameter panels to the drive variant (0 to 4), row by row, and ends
// with EnableManualControls: variant 0 drives are operated directly, the others only after PC
// control is taken.
void ApplyVariantSetup(forms::Application& application, int variant);

// Enables the manual command buttons and shows the entry fields, or disables and hides them and
// shows the parameter panel's note that PC control must be on.
void EnableManualControls(forms::Application& application, bool enable);

}  // namespace kv8::connection
