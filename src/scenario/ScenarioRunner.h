#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace kv8::scenario {

struct ScenarioResult {
  bool passed = true;
  int line = 0;  // the failing line
  std::string message;
};

// Runs scenario files, each against a fresh tool in virtual time with the in-process simulated
// drive. A file stops at its first failing line.
class ScenarioRunner {
 public:
  // With a trace stream, every frame on the line and every user event is written to it.
  explicit ScenarioRunner(std::ostream* trace = nullptr) : trace_(trace) {}

  ScenarioResult RunText(const std::string& text);
  ScenarioResult RunFile(const std::filesystem::path& path);

 private:
  std::ostream* trace_;
};

}  // namespace kv8::scenario
