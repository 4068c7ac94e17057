// The GUI thread's event latency, as the benchmarks measure it: a thread of its own posts a
// stamped event to a receiver on the GUI thread every few milliseconds, whether or not that thread
// is free, and the receiver records how long each one waited.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace kv8::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kProbeIntervalMs = 5;

// Durations in milliseconds, summed up as quantiles.
class Samples {
 public:
  void Add(Clock::duration sample) {
    std::lock_guard lock(mutex_);
    values_.push_back(std::chrono::duration<double, std::milli>(sample).count());
  }
  static void PrintHeader() {
    std::printf("%-44s %8s %9s %9s %9s %9s\n", "", "samples", "p50 ms", "p95 ms", "p99 ms",
                "max ms");
  }
  void Print(const char* what) {
    std::lock_guard lock(mutex_);
    std::sort(values_.begin(), values_.end());
    if (values_.empty()) {
      std::printf("%-44s  no samples\n", what);
      return;
    }
    auto at = [&](double quantile) {
      return values_[std::min(values_.size() - 1, static_cast<size_t>(quantile * values_.size()))];
    };
    std::printf("%-44s %8zu %9.2f %9.2f %9.2f %9.2f\n", what, values_.size(), at(0.50), at(0.95),
                at(0.99), values_.back());
  }

 private:
  std::mutex mutex_;
  std::vector<double> values_;
};

// An event that carries the moment it was posted.
class StampedEvent final : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  StampedEvent() : QEvent(Kind()), posted(Clock::now()) {}
  const Clock::time_point posted;
};

// Records the wait of every stamped event it receives.
class Probe final : public QObject {
 public:
  explicit Probe(Samples& samples) : samples_(samples) {}
  bool event(QEvent* event) override {
    if (event->type() != StampedEvent::Kind()) return QObject::event(event);
    samples_.Add(Clock::now() - static_cast<StampedEvent*>(event)->posted);
    return true;
  }

 private:
  Samples& samples_;
};

// Posts a stamped event to the receiver every few milliseconds until destroyed.
class ProbeThread {
 public:
  explicit ProbeThread(QObject& receiver)
      : thread_([this, &receiver] {
          while (!stop_) {
            QCoreApplication::postEvent(&receiver, new StampedEvent);
            std::this_thread::sleep_for(std::chrono::milliseconds(kProbeIntervalMs));
          }
        }) {}
  ~ProbeThread() {
    stop_ = true;
    thread_.join();
  }
  ProbeThread(const ProbeThread&) = delete;
  ProbeThread& operator=(const ProbeThread&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kv8::bench
