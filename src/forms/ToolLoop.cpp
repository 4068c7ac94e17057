/*
 * Runs the tool thread's queue and timer. Post may be called from any thread: it appends under the
 * mutex and wakes a waiting loop thread. Items and ticks run either through the step functions on
 * the caller's thread or through ThreadMain on a thread of its own, each inside
 * Application::RunGuarded. NextTickTime places ticks on fixed boundaries counted from timerStart_,
 * and idle steps fill the gaps before the next tick. The mutex guards queue_, stopping_ and
 * ended_; it is released while any handler runs, so a handler can Post or Stop without waiting on
 * itself.
 */
#include "forms/ToolLoop.h"

#include <algorithm>
#include <utility>

namespace kv8::forms {

// A zero or negative interval falls back to kTimerInterval, so the division in NextTickTime never
// divides by zero.
ToolLoop::ToolLoop(Application& application, platform::Clock& clock, platform::Duration interval)
    : application_(application),
      clock_(clock),
      interval_(interval.count() > 0 ? interval : kTimerInterval),
      timerStart_(clock.Now()) {}

ToolLoop::~ToolLoop() {
  Stop();
}

void ToolLoop::SetTickHandler(std::function<void()> handler) {
  tickHandler_ = std::move(handler);
}

void ToolLoop::SetIdleHandler(IdleHandler handler) {
  idleHandler_ = std::move(handler);
}

void ToolLoop::RestartTimer() {
  timerStart_ = clock_.Now();
  // With no tick recorded, NextTickTime gives timerStart_ plus one interval.
  lastTickStart_.reset();
}

void ToolLoop::Post(UiEvent event) {
  Enqueue(std::move(event));
}

void ToolLoop::Post(std::function<void()> task) {
  Enqueue(std::move(task));
}

void ToolLoop::Enqueue(Item item) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
}

std::optional<ToolLoop::Item> ToolLoop::TakeNext() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  Item item = std::move(queue_.front());
  queue_.pop_front();
  return item;
}

void ToolLoop::RunItem(const Item& item) {
  if (const auto* event = std::get_if<UiEvent>(&item)) {
    // A name no window declares is a fault of the poster; the platform's exception display shows
    // it like any other and the loop goes on.
    application_.RunGuarded([&] { application_.Dispatch(*event); });
  } else if (const auto& task = std::get<std::function<void()>>(item)) {
    application_.RunGuarded(task);
  }
}

bool ToolLoop::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

size_t ToolLoop::RunPendingEvents() {
  size_t count = 0;
  // Stopped is checked before each item, so a handler that calls Stop ends the drain; items posted
  // during the drain run as well.
  while (!Stopped()) {
    auto item = TakeNext();
    if (!item) break;
    RunItem(*item);
    ++count;
  }
  return count;
}

size_t ToolLoop::RunPendingEventsWhile(const std::function<bool(const UiEvent&)>& wanted) {
  size_t count = 0;
  while (true) {
    std::optional<Item> item;
    {
      std::lock_guard lock(mutex_);
      // The front is only inspected under the lock; a task at the front ends the run just as an
      // unwanted event does.
      if (stopping_ || queue_.empty()) break;
      const auto* event = std::get_if<UiEvent>(&queue_.front());
      if (event == nullptr || !wanted(*event)) break;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    RunItem(*item);
    ++count;
  }
  return count;
}

platform::Duration ToolLoop::NextTickTime() const {
  if (!lastTickStart_) return timerStart_ + interval_;
  // With timerStart_ 0, interval 200 and a tick that began at 450, two boundaries have passed and
  // the next tick is due at 600; a tick that began at 900 gives 1000, so boundaries missed in
  // between are not made up.
  const auto boundariesPassed = (*lastTickStart_ - timerStart_) / interval_;
  return timerStart_ + (boundariesPassed + 1) * interval_;
}

bool ToolLoop::RunDueTick() {
  if (Stopped() || !TickDue()) return false;
  RunTick();
  return true;
}

bool ToolLoop::RunIdleStep() {
  const platform::Duration start = clock_.Now();
  if (Stopped() || TickDue() || !idleHandler_ || start < idleDue_) return false;
  const platform::Duration nextTick = NextTickTime();
  // A step that fails is shown like a failing tick; it is not tried again before the tick.
  idleDue_ = nextTick;
  application_.RunGuarded([&] { idleDue_ = idleHandler_(nextTick); });
  // A step that asks again at once must have taken time, or it would hold the time back.
  if (idleDue_ <= start && clock_.Now() == start) idleDue_ = nextTick;
  return true;
}

platform::Duration ToolLoop::NextIdleTime() const {
  return idleHandler_ ? idleDue_ : platform::Duration::max();
}

void ToolLoop::RunTick() {
  // The start is recorded before the handler runs, so the next boundary counts from when the tick
  // began, not from when it ended.
  lastTickStart_ = clock_.Now();
  ++ticks_;
  if (tickHandler_) application_.RunGuarded(tickHandler_);
}

void ToolLoop::RunOnThread() {
  // A second call while the thread runs does nothing.
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    ended_ = false;
  }
  thread_ = std::thread([this] { ThreadMain(); });
}

void ToolLoop::Stop() {
  if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) {
    // A handler ends the program: the loop ends after it, and the owner joins the thread.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  // The join waits for the item or tick in progress; the loop then sees stopping_ and leaves.
  thread_.join();
}

bool ToolLoop::WaitUntilEnded(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  // ended_ starts true, so with no thread ever started this returns true at once.
  return endedChanged_.wait_for(lock, patience, [this] { return ended_; });
}

void ToolLoop::ThreadMain() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!queue_.empty()) {
      Item item = std::move(queue_.front());
      queue_.pop_front();
      // The lock is dropped while the item runs, so its handler can Post, which takes the same
      // mutex.
      lock.unlock();
      RunItem(item);
      lock.lock();
      continue;
    }
    const platform::Duration now = clock_.Now();
    const platform::Duration due = NextTickTime();
    if (now >= due) {
      lock.unlock();
      RunTick();
      lock.lock();
      continue;
    }
    if (idleHandler_ && now >= idleDue_) {
      lock.unlock();
      RunIdleStep();
      lock.lock();
      continue;
    }
    // The wait lasts until the earlier of the tick and the idle step; a Post wakes it sooner, and
    // any wake goes round the loop again and re-checks everything.
    wake_.wait_for(lock, std::min(due, NextIdleTime()) - now);
  }
  // Set under the lock before the notify, so WaitUntilEnded cannot miss the change.
  ended_ = true;
  lock.unlock();
  endedChanged_.notify_all();
}

}  // namespace kv8::forms
