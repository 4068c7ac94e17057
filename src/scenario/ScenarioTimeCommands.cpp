// `tick` and `wait`: virtual time passes and the ticks that fall due run.
#include "forms/VirtualTime.h"
#include "scenario/ScenarioExecution.h"

namespace kv8::scenario {

void ScenarioExecution::Tick(const Args& args) {
  RequireStarted();
  const int64_t count = args.empty() ? 1 : Number(args[0]);
  forms::RunTicks(world_.Tool().loop, world_.Clock(), static_cast<int>(count));
}

void ScenarioExecution::Wait(const Args& args) {
  RequireStarted();
  forms::RunFor(world_.Tool().loop, world_.Clock(),
                platform::Milliseconds(Number(Arg(args, 0, "milliseconds"))));
}

}  // namespace kv8::scenario
