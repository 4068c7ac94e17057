#pragma once

#include <cstdint>

#include "forms/Application.h"

namespace kv8::operation {

// Paints both lamp groups from the two words, visible lamps or not.
void ShowStatusLamps(forms::Application& application, uint32_t statusWord, uint32_t alarmWord);

}  // namespace kv8::operation
