/*
 * Drives ToolLoop, which runs posted UI events, posted tasks, a timer tick and optional idle steps
 * for an Application. Most tests use step mode on a VirtualClock, so every log entry carries an
 * exact virtual millisecond. The fixture's click and tick handlers append "click@t" and "tick@t"
 * to one shared log. tickWorkMs makes a tick use up virtual time, and postDuringTick posts one
 * click from inside a tick. RunFor and RunTicks advance the clock and the loop together. The two
 * thread tests use a real clock and check only starting and stopping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "forms/ToolLoop.h"
#include "forms/VirtualTime.h"

namespace kv8::forms {
namespace {

using platform::Milliseconds;

// Truncates to whole milliseconds so that log entries and expectations compare as integers.
int64_t Ms(platform::Duration time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

class ToolLoopTest : public ::testing::Test {
 protected:
  ToolLoopTest() {
    Control& button = app.AddForm("Form1").Declare("Button1", ControlKind::Button, "");
    button.handlers.onClick = [this] { log.push_back("click@" + std::to_string(Ms(clock.Now()))); };
    loop.SetTickHandler([this] {
      log.push_back("tick@" + std::to_string(Ms(clock.Now())));
      if (tickWorkMs > 0) clock.Sleep(Milliseconds(tickWorkMs));
      if (postDuringTick) {
        loop.Post(UiEvent::Click("Button1"));
        postDuringTick = false;
      }
    });
  }

  Application app;
  platform::VirtualClock clock;
  // Declared after app and clock so that both exist when it is built; with no interval given, its
  // ticks fall every 200 ms counted from zero.
  ToolLoop loop{app, clock};
  std::vector<std::string> log;
  int tickWorkMs = 0;
  bool postDuringTick = false;
};

TEST_F(ToolLoopTest, TicksFallOnTheTimerBoundaries) {
  // Before any time passes, the first tick is one interval ahead and nothing is due at 0.
  EXPECT_EQ(Ms(loop.NextTickTime()), 200);
  EXPECT_FALSE(loop.RunDueTick());
  RunFor(loop, clock, Milliseconds(650));
  EXPECT_EQ(log, (std::vector<std::string>{"tick@200", "tick@400", "tick@600"}));
  EXPECT_EQ(Ms(clock.Now()), 650);
  // The boundaries stay on the 200 ms grid: after the tick at 600, with the clock at 650, the next
  // tick is at 800.
  EXPECT_EQ(Ms(loop.NextTickTime()), 800);
}

TEST_F(ToolLoopTest, ATickDueDuringALongTickIsServedOnceAfterItNeverMadeUp) {
  tickWorkMs = 450;  // the tick at 200 ends at 650: the boundaries 400 and 600 passed meanwhile
  RunTicks(loop, clock, 1);
  tickWorkMs = 0;
  EXPECT_TRUE(loop.TickDue());
  RunFor(loop, clock, Milliseconds(200));  // to 850
  // The late tick runs once at 650 for both boundaries that passed, and the next one returns to
  // the grid at 800 rather than at 650 + 200 = 850.
  EXPECT_EQ(log, (std::vector<std::string>{"tick@200", "tick@650", "tick@800"}));
}

TEST_F(ToolLoopTest, EventsPostedDuringATickRunBeforeTheNextTick) {
  tickWorkMs = 350;
  postDuringTick = true;
  RunTicks(loop, clock, 2);
  // The tick at 200 works until 550 and posts the click meanwhile; by then the 400 boundary has
  // passed, so the click runs at 550 and the due tick follows at once.
  EXPECT_EQ(log, (std::vector<std::string>{"tick@200", "click@550", "tick@550"}));
}

TEST_F(ToolLoopTest, QueuedEventsRunInOrderBeforeADueTick) {
  clock.AdvanceTo(Milliseconds(300));  // a tick is due
  loop.Post(UiEvent::Click("Button1"));
  loop.Post([this] { log.push_back("task"); });
  loop.Post(UiEvent::Click("Button1"));
  RunTicks(loop, clock, 1);
  // At 300 the 200 boundary is due, yet both clicks and the task all run first at 300, in the
  // order they were posted.
  EXPECT_EQ(log, (std::vector<std::string>{"click@300", "task", "click@300", "tick@300"}));
}

TEST_F(ToolLoopTest, EventsTakenFromTheFrontStopAtTheFirstUnwantedOneAndKeepTheOrder) {
  Control& other = app.MainForm().Declare("Button2", ControlKind::Button, "");
  other.handlers.onClick = [this] { log.push_back("other"); };
  loop.Post(UiEvent::Click("Button1"));
  loop.Post(UiEvent::Click("Button1"));
  loop.Post([this] { log.push_back("task"); });
  loop.Post(UiEvent::Click("Button1"));
  loop.Post(UiEvent::Click("Button2"));
  const auto button1 = [](const UiEvent& event) { return event.control == "Button1"; };
  // A task is no event: it ends the run like an unwanted event.
  EXPECT_EQ(loop.RunPendingEventsWhile(button1), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"click@0", "click@0"}));
  // The task now at the front ends the run at once, so nothing runs.
  EXPECT_EQ(loop.RunPendingEventsWhile(button1), 0u);
  // RunPendingEvents takes the task and both remaining clicks whatever their control: 3 in all.
  EXPECT_EQ(loop.RunPendingEvents(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"click@0", "click@0", "task", "click@0", "other"}));
  loop.Post(UiEvent::Click("Button1"));
  loop.Stop();
  // Once stopped, the loop runs no queued event, even one the predicate accepts.
  EXPECT_EQ(loop.RunPendingEventsWhile(button1), 0u);
}

TEST_F(ToolLoopTest, AFailingTickOrEventIsShownAndTheLoopGoesOn) {
  loop.SetTickHandler([] { throw std::runtime_error("tick failed"); });
  loop.Post(UiEvent::Click("NoSuchButton"));
  RunTicks(loop, clock, 2);
  // Ticks counts ticks whose handler threw.
  EXPECT_EQ(loop.Ticks(), 2u);
  // One box per failure: the unknown control's event, then the two ticks.
  EXPECT_EQ(app.ErrorBoxText(), "tick failed");
  // Each close reveals the box shown before it, so both tick failures come off before the box for
  // the unknown control.
  app.CloseErrorBox();
  app.CloseErrorBox();
  EXPECT_NE(app.ErrorBoxText().find("NoSuchButton"), std::string::npos);
  app.CloseErrorBox();
  EXPECT_FALSE(app.ErrorBoxShown());
}

TEST_F(ToolLoopTest, RestartingTheTimerPutsTheNextTickOneIntervalAhead) {
  clock.AdvanceTo(Milliseconds(1234));
  loop.RestartTimer();
  // The restart moves the grid: the next tick is 1234 + 200 instead of the 1400 boundary.
  EXPECT_EQ(Ms(loop.NextTickTime()), 1434);
}

TEST_F(ToolLoopTest, AStoppedLoopRunsNothingWhileTimePasses) {
  // The main window's close handler stops the loop in step mode as on its thread: no event and
  // no tick after it, and driving the time still ends.
  app.Get("Button1").handlers.onClick = [this] {
    log.push_back("click@" + std::to_string(Ms(clock.Now())));
    // Stopping from inside the handler drops the second queued click.
    loop.Stop();
  };
  loop.Post(UiEvent::Click("Button1"));
  loop.Post(UiEvent::Click("Button1"));
  // RunFor and RunTicks must both return although no tick can run; RunTicks(3) ends without any
  // tick in the log.
  RunFor(loop, clock, Milliseconds(1000));
  RunTicks(loop, clock, 3);
  loop.Post(UiEvent::Click("Button1"));
  EXPECT_EQ(loop.RunPendingEvents(), 0u);
  EXPECT_FALSE(loop.RunDueTick());
  EXPECT_TRUE(loop.Stopped());
  EXPECT_EQ(log, (std::vector<std::string>{"click@0"}));
  EXPECT_GE(Ms(clock.Now()), 1000);
}

TEST_F(ToolLoopTest, IdleStepsFillTheTimeBetweenTicksAndLetEventsInAfterEachStep) {
  // Each step takes 60 ms and is made only when it ends before the next tick.
  loop.SetIdleHandler([this](platform::Duration nextTick) {
    // Returning nextTick declines the step; at 180, 180 + 60 = 240 passes 200, so the loop waits
    // for the tick.
    if (clock.Now() + Milliseconds(60) > nextTick) return nextTick;
    log.push_back("idle@" + std::to_string(Ms(clock.Now())));
    // The click posted at 280 runs at 340, after that step ends and before the next step.
    if (Ms(clock.Now()) == 280) loop.Post(UiEvent::Click("Button1"));
    clock.Sleep(Milliseconds(60));
    return clock.Now();
  });
  tickWorkMs = 80;
  RunFor(loop, clock, Milliseconds(450));
  // The tick at 200 works 80 ms, to 280. At 340 a step would end exactly at 400, which the handler
  // still allows, so the tick at 400 follows it.
  EXPECT_EQ(log, (std::vector<std::string>{"idle@0", "idle@60", "idle@120", "tick@200", "idle@280",
                                           "click@340", "idle@340", "tick@400"}));
}

TEST_F(ToolLoopTest, AnIdleStepIsMadeWhenItAskedForIt) {
  // A step of 5 ms at most every 20 ms, and none in the 30 ms before a tick.
  loop.SetIdleHandler([this](platform::Duration nextTick) {
    if (clock.Now() + Milliseconds(30) > nextTick) return nextTick;
    log.push_back("idle@" + std::to_string(Ms(clock.Now())));
    const platform::Duration start = clock.Now();
    clock.Sleep(Milliseconds(5));
    // The returned time is when the next call is wanted: 20 ms after this step began, so steps
    // start every 20 ms although each takes 5.
    return start + Milliseconds(20);
  });
  RunFor(loop, clock, Milliseconds(210));
  // At 180, 180 + 30 passes 200, so the loop waits for the tick. Afterwards idle@200 runs because
  // 230 is before 400, and the next call, at 220, lies past the 210 end.
  EXPECT_EQ(log, (std::vector<std::string>{"idle@0", "idle@20", "idle@40", "idle@60", "idle@80",
                                           "idle@100", "idle@120", "idle@140", "idle@160",
                                           "tick@200", "idle@200"}));
}

TEST_F(ToolLoopTest, AnIdleStepThatTakesNoTimeCannotHoldTheTimeBack) {
  int calls = 0;
  loop.SetIdleHandler([this, &calls](platform::Duration) {
    ++calls;
    // Asking to be called again at once must not stall RunFor or RunTicks, and ticks still land at
    // 200, 400, 600 and 800.
    return clock.Now();
  });
  RunFor(loop, clock, Milliseconds(450));
  RunTicks(loop, clock, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"tick@200", "tick@400", "tick@600", "tick@800"}));
  EXPECT_GT(calls, 0);
}

TEST(ToolLoopThread, RunsEventsAndTicksOnItsOwnThreadAndStops) {
  Application app;
  platform::RealClock clock;
  Control& button = app.AddForm("Form1").Declare("Button1", ControlKind::Button, "");
  // A 20 ms interval on a real clock; only the order of start, work and stop is checked.
  ToolLoop loop(app, clock, Milliseconds(20));

  std::mutex mutex;
  std::condition_variable changed;
  std::thread::id clickThread;
  int ticks = 0;
  bool clicked = false;
  button.handlers.onClick = [&] {
    std::lock_guard lock(mutex);
    clickThread = std::this_thread::get_id();
    clicked = true;
    changed.notify_all();
  };
  loop.SetTickHandler([&] {
    std::lock_guard lock(mutex);
    ++ticks;
    changed.notify_all();
  });

  loop.RunOnThread();
  EXPECT_TRUE(loop.RunningOnThread());
  loop.Post(UiEvent::Click("Button1"));
  {
    std::unique_lock lock(mutex);
    // Generous: only start and stop are under test, never the timing.
    EXPECT_TRUE(
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return clicked && ticks >= 3; }));
    // The click ran on the loop's own thread, not on the test's thread.
    EXPECT_NE(clickThread, std::this_thread::get_id());
  }
  loop.Stop();
  // Stop returns only after the thread has ended, so RunningOnThread is already false.
  EXPECT_FALSE(loop.RunningOnThread());
  int ticksAfterStop = 0;
  {
    std::lock_guard lock(mutex);
    ticksAfterStop = ticks;
  }
  // Three intervals pass with the count unchanged, so no tick ran after Stop returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  std::lock_guard lock(mutex);
  EXPECT_EQ(ticks, ticksAfterStop);
}

TEST(ToolLoopThread, AHandlerMayStopItsOwnLoop) {
  Application app;
  platform::RealClock clock;
  Control& button = app.AddForm("Form1").Declare("Button6", ControlKind::Button, "");
  ToolLoop loop(app, clock);
  std::atomic<int> clicks = 0;
  button.handlers.onClick = [&] {
    ++clicks;
    // Stop called on the loop's own thread must not wait for itself; the loop ends after this
    // handler.
    loop.Stop();
  };
  loop.RunOnThread();
  loop.Post(UiEvent::Click("Button6"));
  loop.Post(UiEvent::Click("Button6"));  // dropped: the loop has ended
  // Polls for up to 10 s until the first click has run.
  for (int i = 0; i < 1000 && clicks == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The owner learns that the loop has ended without joining it.
  EXPECT_TRUE(loop.WaitUntilEnded(std::chrono::seconds(10)));
  loop.Stop();  // joins
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(loop.RunningOnThread());
}

}  // namespace
}  // namespace kv8::forms
