#pragma once

#include <cstdint>

#include "forms/Application.h"

namespace kv8::operation {

// Paints both lamp groups from the two words, visible lamps or not.
void ShowStatusLamps(forms::Application& application, uint32_t statusWord, uint32_t alarmWord);
// Every lamp of both groups in the button face: the words are not the drive's present state.
void ShowStaleLamps(forms::Application& application);

}  // namespace kv8::operation
