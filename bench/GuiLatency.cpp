// Measures whether the window stays responsive while the tool thread waits on the line.
//
// The tool thread is kept in back-to-back 500 ms waits, as in a parameter read (a holding-register
// read waits 500 ms for its reply), while the GUI thread is probed:
//   - GUI event latency: from an event posted to the GUI thread to its handling there;
//   - input to the tool's queue: from a mouse click posted to a button to the user event's
//     arrival in the tool thread's queue;
//   - input to its handler: from the same click to the handler running on the tool thread, which
//     by design waits for the read in progress, as the original does.
// For comparison the same probe then runs while the GUI thread itself makes the reads, as a
// design without a tool thread would.
//
// Usage: kv8_gui_latency [SECONDS]. Without a display it draws offscreen.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "LatencyProbe.h"
#include "forms/ToolLoop.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "platform/Clock.h"
#include "ui/Windows.h"

namespace {

using kv8::bench::Clock;
using kv8::bench::Probe;
using kv8::bench::ProbeThread;
using kv8::bench::Samples;

constexpr auto kReadWait = std::chrono::milliseconds(500);
constexpr int kClickIntervalMs = 23;

// Clicks posted to a button, matched in order with their arrival in the tool thread's queue and
// with their handler.
class ClickTimes {
 public:
  void Posted() {
    std::lock_guard lock(mutex_);
    queued_.push_back(Clock::now());
    handled_.push_back(queued_.back());
  }
  std::optional<Clock::time_point> TakeForQueue() { return Take(queued_); }
  std::optional<Clock::time_point> TakeForHandler() { return Take(handled_); }

 private:
  std::optional<Clock::time_point> Take(std::deque<Clock::time_point>& times) {
    std::lock_guard lock(mutex_);
    if (times.empty()) return std::nullopt;
    const Clock::time_point first = times.front();
    times.pop_front();
    return first;
  }
  std::mutex mutex_;
  std::deque<Clock::time_point> queued_;
  std::deque<Clock::time_point> handled_;
};

void PostClick(QWidget* button) {
  const QPointF centre(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(centre);
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
  QApplication application(argc, argv);
  kv8::gui::ApplyLook(application);

  kv8::forms::Application model;
  kv8::ui::DeclareWindows(model);
  kv8::platform::RealClock clock;
  kv8::forms::ToolLoop loop(model, clock);

  Samples guiLatency;
  Samples toQueue;
  Samples toHandler;
  ClickTimes clicks;
  model.Get("Button1").handlers.onClick = [&] {
    if (auto posted = clicks.TakeForHandler()) toHandler.Add(Clock::now() - *posted);
  };

  auto frontend = std::make_unique<kv8::gui::Frontend>(model, loop);
  frontend->GetBinder().SetPostObserver([&](const kv8::forms::UiEvent& event) {
    if (event.kind != kv8::forms::UiEventKind::Click || event.control != "Form1.Button1") return;
    if (auto posted = clicks.TakeForQueue()) toQueue.Add(Clock::now() - *posted);
  });
  frontend->Start();

  // The tool thread: one read after another, each followed by what a read changes on screen.
  std::atomic<bool> reading{true};
  std::function<void()> read = [&] {
    clock.Sleep(std::chrono::duration_cast<kv8::platform::Duration>(kReadWait));
    model.Get("Label21").SetCaption(std::to_string(clock.Now().count() % 65536));
    if (reading) loop.Post(read);
  };
  loop.Post(read);
  loop.RunOnThread();

  Probe probe(guiLatency);
  auto probing = std::make_unique<ProbeThread>(probe);

  auto* button = qobject_cast<QWidget*>(frontend->Find("Form1", "Button1"));
  QTimer clicking;
  QObject::connect(&clicking, &QTimer::timeout, [&] {
    clicks.Posted();
    PostClick(button);
  });
  clicking.start(kClickIntervalMs);

  QTimer::singleShot(seconds * 1000, [&] {
    probing.reset();
    clicking.stop();
    reading = false;
    QApplication::quit();
  });
  QApplication::exec();
  frontend.reset();  // ends the tool thread

  // The blocking design: the reads on the GUI thread.
  Samples blocking;
  Probe blockingProbe(blocking);
  QTimer readingHere;
  QObject::connect(&readingHere, &QTimer::timeout, [&] { std::this_thread::sleep_for(kReadWait); });
  readingHere.start(0);
  probing = std::make_unique<ProbeThread>(blockingProbe);
  QTimer::singleShot(seconds * 1000, [&] {
    probing.reset();
    readingHere.stop();
    QApplication::quit();
  });
  QApplication::exec();
  // Probes posted at the very end have not been handled yet; they would only add short waits.
  QCoreApplication::removePostedEvents(&blockingProbe);

  std::printf("GUI responsiveness while the tool thread sits in %lld ms reads, %d s\n",
              static_cast<long long>(kReadWait.count()), seconds);
  Samples::PrintHeader();
  guiLatency.Print("GUI event latency");
  toQueue.Print("click to the tool thread's queue");
  toHandler.Print("click to its handler (waits for the read)");
  blocking.Print("GUI event latency, reads on the GUI thread");
  return 0;
}
