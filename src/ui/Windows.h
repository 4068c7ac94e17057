#pragma once

#include "forms/Application.h"

namespace kv8::ui {

// Adds the main window (first, so bare control names are its own), the log window, the trend
// window, the compare window and the events window to the application, with every control in its
// design state.
void DeclareWindows(forms::Application& application);

}  // namespace kv8::ui
