// Measures the message monitor with the log window open and its view on: 100 000 frames pass the
// framing's monitor hook on the tool thread, while the GUI thread renders the memo.
//   - time per line on the tool thread (the hook: compose, add to the memo's model);
//   - time until the window's memo shows every line, per line;
//   - GUI event latency meanwhile: from an event posted to the GUI thread to its handling there.
//
// Usage: kv8_monitor_bench [FRAMES]. Without a display it draws offscreen.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "connection/Language.h"
#include "diagnostics/MessageMonitor.h"
#include "forms/ToolLoop.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "ui/Windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProbeIntervalMs = 5;

class LatencyProbe final : public QObject {
 public:
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  struct Stamped final : QEvent {
    Stamped() : QEvent(Kind()), posted(Clock::now()) {}
    const Clock::time_point posted;
  };

  LatencyProbe()
      : thread_([this] {
          while (!stop_) {
            QCoreApplication::postEvent(this, new Stamped);
            std::this_thread::sleep_for(std::chrono::milliseconds(kProbeIntervalMs));
          }
        }) {}
  ~LatencyProbe() override { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    QCoreApplication::removePostedEvents(this);
  }

  bool event(QEvent* event) override {
    if (event->type() != Kind()) return QObject::event(event);
    std::lock_guard lock(mutex_);
    samples_.push_back(std::chrono::duration<double, std::milli>(
                           Clock::now() - static_cast<Stamped*>(event)->posted)
                           .count());
    return true;
  }

  void Print() {
    std::lock_guard lock(mutex_);
    std::sort(samples_.begin(), samples_.end());
    if (samples_.empty()) return;
    auto at = [&](double q) {
      return samples_[std::min(samples_.size() - 1, static_cast<size_t>(q * samples_.size()))];
    };
    std::printf("GUI event latency: %zu samples, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                samples_.size(), at(0.50), at(0.99), samples_.back());
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<double> samples_;
  std::thread thread_;
};

double PerLineUs(Clock::duration total, int lines) {
  return std::chrono::duration<double, std::micro>(total).count() / lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100'000;
  QApplication application(argc, argv);
  kv8::gui::ApplyLook(application);

  kv8::forms::Application model;
  kv8::ui::DeclareWindows(model);
  kv8::platform::RealClock clock;
  kv8::platform::VirtualClock lineClock;  // the link stays idle: frames are handed to the hook
  kv8::platform::FakeSerialSystem serial(lineClock);
  kv8::link::Link link(serial, lineClock);
  kv8::connection::Language language;
  kv8::diagnostics::MonitorState state;
  kv8::diagnostics::MessageMonitor monitor(model, link, language, state);
  link.framing.MonitorFrame = [&](int direction) { monitor.MonitorFrame(direction); };
  link.framing.LogWindowOpen = true;
  state.LogView = true;
  model.Get("Form2").SetVisible(true);
  // The status read's request and its 37-byte reply, as every operating tick makes them.
  link.framing.RequestFrame.length = 8;
  link.framing.ReplyFrame.length = 37;

  kv8::forms::ToolLoop loop(model, clock);
  auto frontend = std::make_unique<kv8::gui::Frontend>(model, loop);
  frontend->Start();
  auto* memo = qobject_cast<QPlainTextEdit*>(frontend->Find("Form2", "Memo1"));
  if (memo == nullptr) return 1;

  // Each frame adds one line, each reply one more (the line of one space).
  const int expectedLines = frames + frames / 2;
  std::atomic<int64_t> hookNs{0};
  LatencyProbe probe;
  const Clock::time_point started = Clock::now();
  loop.Post([&] {
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < frames; ++i)
      link.framing.MonitorFrame(i % 2);
    hookNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
  });
  Clock::time_point shown{};
  loop.RunOnThread();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (memo->blockCount() < expectedLines) return;
    shown = Clock::now();
    QApplication::quit();
  });
  watch.start(10);
  QApplication::exec();
  probe.Stop();
  frontend.reset();

  std::printf("%d frames, %d memo lines\n", frames, expectedLines);
  std::printf("hook on the tool thread: %.2f us per line\n",
              PerLineUs(std::chrono::nanoseconds(hookNs.load()), expectedLines));
  std::printf("until the memo shows every line: %.2f us per line\n",
              PerLineUs(shown - started, expectedLines));
  probe.Print();
  return 0;
}
