#pragma once

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/UiEvent.h"
#include "scenario/ScenarioLexer.h"
#include "scenario/ScenarioWorld.h"

namespace kv8::scenario {

// A line that does not hold: its message says what was expected and what was found.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Carries out the lines of one scenario, one after another, against one world.
class ScenarioExecution {
 public:
  explicit ScenarioExecution(std::ostream* trace);
  void Run(const ScenarioLine& line);

 private:
  using Args = std::vector<Token>;
  using Command = void (ScenarioExecution::*)(const Args&);

  // Before start.
  void Host(const Args& args);
  void Ports(const Args& args);
  void Setting(const Args& args);
  void Start(const Args& args);
  // The simulated drive and the port.
  void Drive(const Args& args);
  void DriveFault(const Args& args);
  void Port(const Args& args);
  // The user.
  void Click(const Args& args);
  void Press(const Args& args);
  void Release(const Args& args);
  void Type(const Args& args);
  void Key(const Args& args);
  void Leave(const Args& args);
  void Select(const Args& args);
  void Check(const Args& args);
  void Expand(const Args& args);
  void Collapse(const Args& args);
  // The window's close box.
  void Close(const Args& args);
  void Dialog(const Args& args);
  void ErrorBox(const Args& args);
  void File(const Args& args);
  // Time.
  void Tick(const Args& args);
  void Wait(const Args& args);
  // Checks.
  void Expect(const Args& args);
  void ExpectProperty(const Args& args);
  void ExpectState(const Args& args);
  void ExpectTx(const Args& args);
  void ExpectDriveRegister(const Args& args);
  void ExpectErrorBox(const Args& args);
  void ExpectDialog(const Args& args);
  void ExpectFile(const Args& args);
  void ExpectTime(const Args& args);
  void ClearTx(const Args& args);

  void RequireStarted() const;
  void RequireNotStarted(std::string_view command) const;
  // A user event on a control: a control the user cannot see or use takes no event.
  void UserEvent(const forms::UiEvent& event);
  void TraceLine(const std::string& text);
  // With a trace, every handler run is written down by name.
  void TraceHandlers();

  std::ostream* trace_;
  ScenarioWorld world_;
  std::map<std::string_view, Command> commands_;
};

}  // namespace kv8::scenario
