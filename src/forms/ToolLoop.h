#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "forms/Application.h"
#include "forms/UiEvent.h"
#include "platform/Clock.h"

namespace kv8::forms {

// The tool thread's loop, the stand-in for the platform's message loop with its 200 ms timer:
// queued user events run first, in the order they were posted; when none is waiting and a timer
// boundary (a multiple of the interval since the timer started) has passed since the last tick
// began, one tick runs. A tick that falls due while another runs (or while events run) is served
// once after it; ticks that were missed are never made up. Handlers and ticks run under the
// application's standard exception display.
//
// Two ways to drive it, never both at once: RunOnThread, a thread of its own on a real clock
// (for the GUI), or the step functions on the caller's thread (tests and the scenario runner, on
// a virtual clock; see VirtualTime.h).
class ToolLoop {
 public:
  static constexpr platform::Duration kTimerInterval = platform::Milliseconds(200);

  // The timer starts now.
  ToolLoop(Application& application, platform::Clock& clock,
           platform::Duration interval = kTimerInterval);
  ~ToolLoop();
  ToolLoop(const ToolLoop&) = delete;
  ToolLoop& operator=(const ToolLoop&) = delete;

  void SetTickHandler(std::function<void()> handler);
  const std::function<void()>& TickHandler() const { return tickHandler_; }
  // Work for an idle line: called when no event waits and no tick is due, with the time the next
  // tick falls due. It returns when it wants to be called again: at once (a time not after the
  // call's end) once it has used the line, which takes time; later when it has nothing to do yet;
  // at the tick or after it when nothing until then. The loop looks for events after each call,
  // so a user's command waits behind at most one step.
  using IdleHandler = std::function<platform::Duration(platform::Duration nextTick)>;
  void SetIdleHandler(IdleHandler handler);
  // Starts the timer afresh now; no tick is due before one interval has passed.
  void RestartTimer();

  // From any thread.
  void Post(UiEvent event);
  // Work of the front end that must run on the tool thread (reading the model, for instance).
  void Post(std::function<void()> task);

  // Step functions (the caller is the tool thread). Once the loop has been stopped they run
  // nothing: the program has ended.
  // Runs every queued event, also those posted meanwhile; returns how many ran.
  size_t RunPendingEvents();
  // Runs the queued events from the front for which `wanted` holds, in order, up to the first
  // that does not; returns how many ran. Lets a tick take commands that came while it was on the
  // line, without reordering them.
  size_t RunPendingEventsWhile(const std::function<bool(const UiEvent&)>& wanted);
  platform::Duration NextTickTime() const;
  bool TickDue() const { return clock_.Now() >= NextTickTime(); }
  // Runs one tick if one is due; returns whether it ran.
  bool RunDueTick();
  // Runs the idle handler once when no tick is due and it asked to be called by now; returns
  // whether it ran.
  bool RunIdleStep();
  // When the idle handler wants to be called next; never before now once it has been called
  // without using any time. Without a handler, never.
  platform::Duration NextIdleTime() const;
  size_t Ticks() const { return ticks_; }
  // True once Stop has been called (and until RunOnThread starts the loop again).
  bool Stopped() const;

  // A thread of its own; the clock must be a real one. Stop ends it after the handler or tick in
  // progress; events still queued are dropped. Called from a handler on the loop's own thread (or
  // in step mode), Stop only ends the loop; the owner's later Stop (or the destructor) joins the
  // thread.
  void RunOnThread();
  void Stop();
  bool RunningOnThread() const { return thread_.joinable(); }
  // Waits until the loop's thread has left its loop, at most `patience` of real time; true when
  // it has (or never ran). It does not join the thread.
  bool WaitUntilEnded(std::chrono::milliseconds patience);

 private:
  using Item = std::variant<UiEvent, std::function<void()>>;

  void Enqueue(Item item);
  std::optional<Item> TakeNext();
  void RunItem(const Item& item);
  void RunTick();
  void ThreadMain();

  Application& application_;
  platform::Clock& clock_;
  platform::Duration interval_;
  std::function<void()> tickHandler_;
  IdleHandler idleHandler_;
  platform::Duration idleDue_{0};

  // Timer state: touched only by the tool thread.
  platform::Duration timerStart_;
  std::optional<platform::Duration> lastTickStart_;
  size_t ticks_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;
  bool stopping_ = false;
  bool ended_ = true;  // the thread has left its loop, or none runs
  std::condition_variable endedChanged_;
  std::thread thread_;
};

}  // namespace kv8::forms
