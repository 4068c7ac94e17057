#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/NativeSystem.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"
#include "tools/Audience.h"
#include "tools/BackupCommands.h"
#include "tools/CommandLine.h"
#include "tools/CommandRunner.h"
#include "tools/FlashCommand.h"
#include "tools/ScanCommand.h"
#include "tools/WatchCommand.h"
#include "version/ProgramVersion.h"

int main(int argc, char** argv) {
  using namespace kv8;
  platform::IgnoreBrokenPipe();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (version::AsksForVersion(arguments)) {
    version::PrintVersion(std::cout, "kv8ctl");
    return tools::kExitSuccess;
  }
  const tools::ParsedCommandLine parsed = tools::ParseCommandLine(arguments);
  if (parsed.helpRequested) {
    std::cout << tools::UsageText();
    return tools::kExitSuccess;
  }
  if (!parsed.options) {
    std::cerr << "kv8ctl: " << parsed.error << '\n' << tools::UsageText();
    return tools::kExitUsage;
  }
  const tools::CtlOptions& options = *parsed.options;
  // A watch ends on Ctrl-C between two reads; held back before anything else runs.
  std::optional<platform::TerminationSignals> signals;
  if (options.command == tools::CtlCommand::Watch) signals.emplace();
  const tools::Audience audience{
      .inputIsTerminal = platform::IsTerminal(platform::StandardStream::Input),
      .outputIsTerminal = platform::IsTerminal(platform::StandardStream::Output),
      .errorIsTerminal = platform::IsTerminal(platform::StandardStream::Error)};

  const std::unique_ptr<platform::SerialSystem> system = platform::MakeNativeSerialSystem();
  platform::RealClock clock;
  link::Link link(*system, clock);
  switch (options.command) {
    case tools::CtlCommand::Scan:
      return tools::RunScan(options, link, clock, audience, std::cout, std::cerr);
    case tools::CtlCommand::Watch:
      return tools::RunWatch(
          options, link, clock, [&signals] { return signals->Received(); }, std::cout, std::cerr);
    case tools::CtlCommand::Flash:
      return tools::RunFlash(options, link, clock, audience, std::cin, std::cout, std::cerr);
    case tools::CtlCommand::Backup:
    case tools::CtlCommand::Diff:
    case tools::CtlCommand::Restore:
      return tools::RunParameterFileCommand(options, link, clock, std::cout, std::cerr);
    default:
      return tools::RunCommand(options, link, clock, std::cout, std::cerr);
  }
}
