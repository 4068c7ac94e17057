#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/NativeSystem.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"
#include "tools/Audience.h"
#include "tools/CommandLine.h"
#include "tools/CtlRun.h"

int main(int argc, char** argv) {
  using namespace kv8;
  platform::IgnoreBrokenPipe();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // A watch ends on Ctrl-C or SIGTERM between two reads and a restore between two parameters,
  // never inside one: held back before anything else runs. A flash holds them once its question
  // is answered (Ctrl-C at the question just ends it), then stops between two records.
  std::optional<platform::TerminationSignals> signals;
  const tools::ParsedCommandLine parsed = tools::ParseCommandLine(arguments);
  if (parsed.options && (parsed.options->command == tools::CtlCommand::Watch ||
                         parsed.options->command == tools::CtlCommand::Restore)) {
    signals.emplace();
  }
  const tools::Audience audience{
      .inputIsTerminal = platform::IsTerminal(platform::StandardStream::Input),
      .outputIsTerminal = platform::IsTerminal(platform::StandardStream::Output),
      .errorIsTerminal = platform::IsTerminal(platform::StandardStream::Error)};

  const std::unique_ptr<platform::SerialSystem> system = platform::MakeNativeSerialSystem();
  platform::RealClock clock;
  return tools::RunKv8ctl(
      arguments, *system, clock, audience, [&signals] { return signals && signals->Received(); },
      {std::cin, std::cout, std::cerr},
      [&signals] {
        if (!signals) signals.emplace();
      });
}
