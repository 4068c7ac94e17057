#pragma once

#include "forms/ToolLoop.h"
#include "platform/Clock.h"

namespace kv8::forms {

// Drives a tool loop in virtual time, as the scenario runner's `tick` and `wait` do.

// Runs the queued events, then `count` ticks one after another, virtual time advancing to each
// tick's time as needed; a tick that is already due counts as the first. Once the loop has
// stopped, the time still advances and nothing runs.
void RunTicks(ToolLoop& loop, platform::VirtualClock& clock, int count);

// Virtual time advances by `duration`; queued events run, and so does every tick that falls due
// meanwhile (a long tick may carry the time past the end).
void RunFor(ToolLoop& loop, platform::VirtualClock& clock, platform::Duration duration);

}  // namespace kv8::forms
