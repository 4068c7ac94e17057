#include "forms/VirtualTime.h"

#include <algorithm>

namespace kv8::forms {
namespace {

// Idle steps until the next tick is due (or `end`, when earlier), each when it asked for, events
// after each.
void RunIdleSteps(ToolLoop& loop, platform::VirtualClock& clock, platform::Duration end) {
  while (!loop.Stopped() && clock.Now() < end && !loop.TickDue()) {
    const platform::Duration wanted = loop.NextIdleTime();
    if (wanted >= std::min(end, loop.NextTickTime())) return;
    if (clock.Now() < wanted) clock.AdvanceTo(wanted);
    loop.RunIdleStep();
    loop.RunPendingEvents();
  }
}

}  // namespace

void RunTicks(ToolLoop& loop, platform::VirtualClock& clock, int count) {
  loop.RunPendingEvents();
  for (int i = 0; i < count; ++i) {
    RunIdleSteps(loop, clock, loop.NextTickTime());
    if (!loop.TickDue()) clock.AdvanceTo(loop.NextTickTime());
    loop.RunDueTick();
    loop.RunPendingEvents();
  }
}

void RunFor(ToolLoop& loop, platform::VirtualClock& clock, platform::Duration duration) {
  const platform::Duration end = clock.Now() + duration;
  loop.RunPendingEvents();
  // A stopped tool runs no tick: only the time passes.
  while (!loop.Stopped() && loop.NextTickTime() <= end) {
    RunIdleSteps(loop, clock, loop.NextTickTime());
    if (!loop.TickDue()) clock.AdvanceTo(loop.NextTickTime());
    loop.RunDueTick();
    loop.RunPendingEvents();
  }
  RunIdleSteps(loop, clock, end);
  if (clock.Now() < end) clock.AdvanceTo(end);
}

}  // namespace kv8::forms
