// kv8-scenario FILE...: runs each scenario file against a fresh tool in virtual time with the
// in-process simulated drive; prints PASS or FAIL per file and exits 0 only when all pass.
#include <iostream>
#include <string>
#include <vector>

#include "platform/TerminationSignals.h"
#include "scenario/ScenarioRunner.h"
#include "version/ProgramVersion.h"

int main(int argc, char** argv) {
  kv8::platform::IgnoreBrokenPipe();
  bool trace = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace") {
      trace = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout
          << "usage: kv8-scenario [--trace] FILE...\n       kv8-scenario --help | --version\n";
      return 0;
    } else if (arg == "--version") {
      kv8::version::PrintVersion(std::cout, "kv8-scenario");
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "kv8-scenario: unknown option " << arg
                << "\nusage: kv8-scenario [--trace] FILE...\n";
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: kv8-scenario [--trace] FILE...\n";
    return 2;
  }
  kv8::scenario::ScenarioRunner runner(trace ? &std::cout : nullptr);
  bool allPassed = true;
  for (const std::string& file : files) {
    const kv8::scenario::ScenarioResult result = runner.RunFile(file);
    if (result.passed) {
      std::cout << "PASS " << file << '\n';
    } else {
      allPassed = false;
      std::cout << "FAIL " << file << ':' << result.line << ": " << result.message << '\n';
    }
  }
  return allPassed ? 0 : 1;
}
