/*
 * Runs scenario lines against a ScenarioWorld. Run finds the command word in a table of member
 * functions. Once the tool has started, it first wraps every bound form handler so that its run is
 * traced and a failure inside it is recorded, then calls the command, and finally turns a recorded
 * handler failure into a failure of the line. TraceLine stamps each trace line with the world
 * clock; when a trace stream is given, the constructor also routes every byte the simulated drive
 * sends or receives into it. Wrapping is repeated before each line, and the wrapper's own type
 * keeps a handler from being wrapped twice.
 */
#include "scenario/ScenarioExecution.h"

#include <iomanip>
#include <utility>

#include "forms/Conversion.h"

namespace kv8::scenario {
namespace {

using Handlers = forms::Control::Handlers;

// The handlers the trace names, by the event that runs them: "Button1Click", "Edit5Exit".
struct HandlerSlot {
  // A pointer to member, so one loop over this table reaches the same handler on every control.
  std::function<void()> Handlers::*handler;
  std::string_view event;
};
constexpr HandlerSlot kWatchedHandlers[] = {
    {&Handlers::onClick, "Click"},     {&Handlers::onMouseDown, "MouseDown"},
    {&Handlers::onMouseUp, "MouseUp"}, {&Handlers::onExit, "Exit"},
    {&Handlers::onChange, "Change"},   {&Handlers::onExpand, "Expand"},
    {&Handlers::onClose, "Close"},
};

// A bound handler put under ScenarioExecution::RunHandler. Its own type tells a handler that is
// already watched from one the logic bound since.
template <typename... Params>
struct WatchedHandler {
  ScenarioExecution* execution;
  std::string name;
  std::string traceText;
  std::function<void(Params...)> inner;

  void operator()(Params... params) const {
    // The parameters are captured by reference; this is sound because RunHandler runs the lambda
    // before operator() returns.
    execution->RunHandler(name, traceText, [&] { inner(params...); });
  }
};

// Puts the handler of `control`'s `event` under watch, unless it is unbound or watched already.
template <typename... Params>
void Watch(std::function<void(Params...)>& handler, ScenarioExecution& execution,
           const std::string& control, std::string_view event) {
  // A non-null target of this wrapper type means the handler is already watched, so repeated calls
  // never wrap twice; an unbound handler stays empty.
  if (!handler || handler.template target<WatchedHandler<Params...>>() != nullptr) return;
  std::string name = control + std::string(event);
  std::string traceText = "handler " + name;
  // The old handler moves into the wrapper, which takes its place in the same member.
  handler = WatchedHandler<Params...>{&execution, std::move(name), std::move(traceText),
                                      std::move(handler)};
}

}  // namespace

ScenarioExecution::ScenarioExecution(std::ostream* trace) : trace_(trace) {
  commands_ = {
      {"host", &ScenarioExecution::Host},         {"ports", &ScenarioExecution::Ports},
      {"setting", &ScenarioExecution::Setting},   {"start", &ScenarioExecution::Start},
      {"drive", &ScenarioExecution::Drive},       {"port", &ScenarioExecution::Port},
      {"click", &ScenarioExecution::Click},       {"press", &ScenarioExecution::Press},
      {"release", &ScenarioExecution::Release},   {"type", &ScenarioExecution::Type},
      {"key", &ScenarioExecution::Key},           {"leave", &ScenarioExecution::Leave},
      {"select", &ScenarioExecution::Select},     {"check", &ScenarioExecution::Check},
      {"expand", &ScenarioExecution::Expand},     {"collapse", &ScenarioExecution::Collapse},
      {"dialog", &ScenarioExecution::Dialog},     {"errorbox", &ScenarioExecution::ErrorBox},
      {"file", &ScenarioExecution::File},         {"tick", &ScenarioExecution::Tick},
      {"wait", &ScenarioExecution::Wait},         {"expect", &ScenarioExecution::Expect},
      {"clear", &ScenarioExecution::ClearTx},     {"close", &ScenarioExecution::Close},
      {"dropdown", &ScenarioExecution::DropDown},
  };
  if (trace_ != nullptr) {
    world_.Drive().SetMonitor([this](sim::SimulatedDrive::Direction direction,
                                     std::span<const uint8_t> bytes, platform::Duration) {
      // ToDrive is traced as tx and the other direction as rx, for example "tx 01 04 00 10".
      TraceLine(std::string(direction == sim::SimulatedDrive::Direction::ToDrive ? "tx " : "rx ") +
                Hex({bytes.begin(), bytes.end()}));
    });
  }
}

void ScenarioExecution::Run(const ScenarioLine& line) {
  const auto command = commands_.find(line.tokens.front().text);
  // A quoted first word never names a command, even when its text matches one.
  if (command == commands_.end() || line.tokens.front().quoted) {
    Fail("unknown command " + line.tokens.front().text);
  }
  const Args args(line.tokens.begin() + 1, line.tokens.end());
  // Before start nothing is wrapped; once started, each line first catches handlers bound since
  // the previous one.
  if (world_.Started()) WatchHandlers();
  // Cleared so that a fault recorded during an earlier line cannot fail this one.
  handlerFault_.reset();
  (this->*command->second)(args);
  // std::exchange empties handlerFault_ before Fail throws, so the fault does not stay set.
  if (handlerFault_) Fail(*std::exchange(handlerFault_, std::nullopt));
}

void ScenarioExecution::RunHandler(const std::string& name, const std::string& traceText,
                                   const std::function<void()>& body) {
  TraceLine(traceText);
  try {
    body();
  } catch (const forms::ConversionError&) {
    throw;
  } catch (const std::exception& error) {
    // The innermost handler names the fault; the ones around it pass it on.
    if (!handlerFault_) handlerFault_ = "handler " + name + " failed: " + error.what();
    throw;
  }
}

void ScenarioExecution::WatchHandlers() {
  forms::ToolLoop& loop = world_.Tool().loop;
  // The tick handler has no control, so it is wrapped under the fixed name Timer_200msTimer; the
  // same target check stops double wrapping.
  if (const auto& tick = loop.TickHandler(); tick && !tick.target<WatchedHandler<>>()) {
    loop.SetTickHandler(
        WatchedHandler<>{this, "Timer_200msTimer", "tick (Timer_200msTimer)", tick});
  }
  forms::Application& application = world_.Tool().application;
  for (forms::Form& form : application.Forms()) {
    // Controls of the main form are named plainly, and those of other forms by their qualified
    // name.
    const bool mainWindow = &form == &application.MainForm();
    for (forms::Control& control : form.Controls()) {
      // Named as a scenario line names the control.
      const std::string name = mainWindow ? control.Name() : control.QualifiedName();
      for (const HandlerSlot& slot : kWatchedHandlers) {
        Watch(control.handlers.*slot.handler, *this, name, slot.event);
      }
      // These two are watched outside the table, whose slots are all std::function<void()>;
      // Watch's template takes whatever parameters they have.
      Watch(control.handlers.onKeyPress, *this, name, "KeyPress");
      Watch(control.handlers.onCanClose, *this, name, "CanClose");
    }
  }
}

void ScenarioExecution::TraceLine(const std::string& text) {
  if (trace_ == nullptr) return;
  // The clock reading is shown in fractional milliseconds, right-aligned in 12 columns: 1.5 ms
  // prints as "       1.500 ms  " before the text.
  const double ms = std::chrono::duration<double, std::milli>(world_.Clock().Now()).count();
  *trace_ << std::fixed << std::setprecision(3) << std::setw(12) << ms << " ms  " << text << '\n';
}

void ScenarioExecution::RequireStarted() const {
  if (!world_.Started()) Fail("the tool has not been started (start)");
}

void ScenarioExecution::RequireNotStarted(std::string_view command) const {
  if (world_.Started()) Fail(std::string(command) + " must come before start");
}

}  // namespace kv8::scenario
