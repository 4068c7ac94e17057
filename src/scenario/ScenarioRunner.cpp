/*
 * Lexes the whole text before running anything, so a lexing error fails the file before its first
 * command. The lines then run in order on one ScenarioExecution made for this text, and the first
 * exception ends the file as a failed result carrying that line's number.
 */
#include "scenario/ScenarioRunner.h"

#include <fstream>
#include <sstream>

#include "forms/Errors.h"
#include "scenario/ScenarioExecution.h"
#include "scenario/ScenarioLexer.h"

namespace kv8::scenario {

ScenarioResult ScenarioRunner::RunText(const std::string& text) {
  const LexResult lexed = LexScenario(text);
  if (lexed.error) return {false, lexed.error->line, lexed.error->message};
  ScenarioExecution execution(trace_);
  for (const ScenarioLine& line : lexed.lines) {
    try {
      execution.Run(line);
    } catch (const ScenarioFailure& failure) {
      return {false, line.number, failure.what()};
    } catch (const forms::UnknownControl& unknown) {
      return {false, line.number, unknown.what()};
    } catch (const std::exception& error) {
      return {false, line.number, std::string("error: ") + error.what()};
    }
  }
  return {};
}

ScenarioResult ScenarioRunner::RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, 0, "cannot read the file"};
  std::ostringstream text;
  text << in.rdbuf();
  return RunText(text.str());
}

}  // namespace kv8::scenario
