#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "forms/UiEvent.h"
#include "scenario/ScenarioArguments.h"
#include "scenario/ScenarioLexer.h"
#include "scenario/ScenarioWorld.h"

namespace kv8::scenario {

// Carries out the lines of one scenario, one after another, against one world. Each family of
// commands lives in a file of its own (named beside each group below); this class's own file
// holds the dispatch, the handler watch and the trace.
class ScenarioExecution {
 public:
  explicit ScenarioExecution(std::ostream* trace);
  // Throws ScenarioFailure when the line does not hold, also when a handler it ran failed.
  void Run(const ScenarioLine& line);

  // Runs one handler the logic bound, named as the trace names it ("Button1Click"): with a trace
  // it is written down first; an exception other than the conversion error (which the error box
  // shows by design) is a fault of the logic and fails the line, after the form library showed it
  // as before.
  void RunHandler(const std::string& name, const std::string& traceText,
                  const std::function<void()>& body);

  // The world the lines run against; tests of the interpreter bind their own handlers to it.
  ScenarioWorld& World() { return world_; }

 private:
  using Command = void (ScenarioExecution::*)(const Args&);

  // ScenarioSetupCommands.cpp: before start, and start.
  void Host(const Args& args);
  void Ports(const Args& args);
  void Setting(const Args& args);
  void Start(const Args& args);
  // ScenarioDriveCommands.cpp: the simulated drive and the port.
  void Drive(const Args& args);
  void Port(const Args& args);
  // ScenarioUserCommands.cpp: the user.
  void Click(const Args& args);
  void Press(const Args& args);
  void Release(const Args& args);
  void DropDown(const Args& args);
  void Type(const Args& args);
  void Key(const Args& args);
  void Leave(const Args& args);
  void Select(const Args& args);
  void Check(const Args& args);
  void Expand(const Args& args);
  void Collapse(const Args& args);
  void Close(const Args& args);  // the window's close box
  void Dialog(const Args& args);
  void ErrorBox(const Args& args);
  void File(const Args& args);
  // A user event on a control: a control the user cannot see or use takes no event.
  void UserEvent(const forms::UiEvent& event);
  // ScenarioTimeCommands.cpp: time.
  void Tick(const Args& args);
  void Wait(const Args& args);
  // ScenarioExpectCommands.cpp: checks.
  void Expect(const Args& args);
  void ExpectProperty(const Args& args);
  void ExpectState(const Args& args);
  void ExpectTx(const Args& args);
  void ExpectDriveRegister(const Args& args);
  void ExpectErrorBox(const Args& args);
  void ExpectDialog(const Args& args);
  void ExpectFile(const Args& args);
  void ExpectTime(const Args& args);
  void ExpectEvent(const Args& args);
  void ExpectEventCount(const Args& args);
  void ClearTx(const Args& args);

  void RequireStarted() const;
  void RequireNotStarted(std::string_view command) const;
  void TraceLine(const std::string& text);
  // Puts every handler the logic bound, and the timer's tick, under RunHandler; handlers bound
  // since the last call are taken in too, none twice.
  void WatchHandlers();

  std::ostream* trace_;
  ScenarioWorld world_;
  std::map<std::string_view, Command> commands_;
  // The first handler fault of the line being run.
  std::optional<std::string> handlerFault_;
};

}  // namespace kv8::scenario
