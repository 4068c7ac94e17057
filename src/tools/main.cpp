#include <iostream>
#include <string>
#include <vector>

#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/NativeSystem.h"
#include "platform/TerminationSignals.h"
#include "tools/CommandLine.h"
#include "tools/CommandRunner.h"
#include "version/ProgramVersion.h"

int main(int argc, char** argv) {
  kv8::platform::IgnoreBrokenPipe();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (kv8::version::AsksForVersion(arguments)) {
    kv8::version::PrintVersion(std::cout, "kv8ctl");
    return kv8::tools::kExitSuccess;
  }
  const kv8::tools::ParsedCommandLine parsed = kv8::tools::ParseCommandLine(arguments);
  if (parsed.helpRequested) {
    std::cout << kv8::tools::UsageText();
    return kv8::tools::kExitSuccess;
  }
  if (!parsed.options) {
    std::cerr << "kv8ctl: " << parsed.error << '\n' << kv8::tools::UsageText();
    return kv8::tools::kExitUsage;
  }
  const std::unique_ptr<kv8::platform::SerialSystem> system =
      kv8::platform::MakeNativeSerialSystem();
  kv8::platform::RealClock clock;
  kv8::link::Link link(*system, clock);
  return kv8::tools::RunCommand(*parsed.options, link, clock, std::cout, std::cerr);
}
