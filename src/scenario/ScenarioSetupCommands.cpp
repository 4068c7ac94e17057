// The commands that set up a run before `start`, and `start` itself.
#include "scenario/ScenarioExecution.h"

namespace kv8::scenario {

void ScenarioExecution::Host(const Args& args) {
  RequireNotStarted("host");
  const Token& name = Arg(args, 0, "computer name");
  // Only an unquoted none clears the computer name; a quoted "none" sets a host with that literal
  // name.
  if (!name.quoted && name.text == "none") {
    world_.SetHost(std::nullopt);
  } else {
    world_.SetHost(name.text);
  }
}

void ScenarioExecution::Ports(const Args& args) {
  RequireNotStarted("ports");
  std::vector<std::string> names;
  // A single unquoted none, or no arguments at all, leaves the list of ports empty.
  if (!(args.size() == 1 && !args[0].quoted && args[0].text == "none")) {
    for (const Token& token : args)
      names.push_back(token.text);
  }
  world_.SetListedPorts(std::move(names));
}

void ScenarioExecution::Setting(const Args& args) {
  RequireNotStarted("setting");
  const std::string& name = Arg(args, 0, "setting name").text;
  const Token& value = Arg(args, 1, "setting value");
  if (name == "ReservedComputerPrefix") {
    world_.Settings().ReservedComputerPrefix = value.text;
  } else if (name == "BootEntryWord") {
    // The boot entry word is stored in the settings and also given to the drive model at once.
    world_.Settings().BootEntryWord = static_cast<uint32_t>(Number(value));
    world_.Drive().Model().SetBootEntryWord(world_.Settings().BootEntryWord);
  } else {
    Fail("unknown setting " + name);
  }
}

void ScenarioExecution::Start(const Args&) {
  RequireNotStarted("start");
  // The world is started before WatchHandlers runs, so the handlers bound during start-up are
  // taken under watch.
  world_.Start();
  TraceLine("start");
  WatchHandlers();
}

}  // namespace kv8::scenario
