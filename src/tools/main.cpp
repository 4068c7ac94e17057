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
  // A watch ends on Ctrl-C between two reads; held back before anything else runs.
  std::optional<platform::TerminationSignals> signals;
  const tools::ParsedCommandLine parsed = tools::ParseCommandLine(arguments);
  if (parsed.options && parsed.options->command == tools::CtlCommand::Watch) signals.emplace();
  const tools::Audience audience{
      .inputIsTerminal = platform::IsTerminal(platform::StandardStream::Input),
      .outputIsTerminal = platform::IsTerminal(platform::StandardStream::Output),
      .errorIsTerminal = platform::IsTerminal(platform::StandardStream::Error)};

  const std::unique_ptr<platform::SerialSystem> system = platform::MakeNativeSerialSystem();
  platform::RealClock clock;
  return tools::RunKv8ctl(arguments, *system, clock, audience,
                          [&signals] { return signals && signals->Received(); },
                          {std::cin, std::cout, std::cerr});
}
