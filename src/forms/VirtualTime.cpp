#include "forms/VirtualTime.h"

namespace kv8::forms {

void RunTicks(ToolLoop& loop, platform::VirtualClock& clock, int count) {
  loop.RunPendingEvents();
  for (int i = 0; i < count; ++i) {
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
    if (!loop.TickDue()) clock.AdvanceTo(loop.NextTickTime());
    loop.RunDueTick();
    loop.RunPendingEvents();
  }
  if (clock.Now() < end) clock.AdvanceTo(end);
}

}  // namespace kv8::forms
