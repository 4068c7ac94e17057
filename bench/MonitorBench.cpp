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
#include <memory>

#include "LatencyProbe.h"
#include "diagnostics/MessageMonitor.h"
#include "forms/ToolLoop.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "language/Language.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "ui/Windows.h"
#include "unit/link/LinkProbe.h"

namespace {

using kv8::bench::Clock;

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
  kv8::language::Language language;
  kv8::diagnostics::MonitorState state;
  kv8::diagnostics::MessageMonitor monitor(model, link, language, state);
  link.framing.MonitorFrame = [&](int direction) { monitor.MonitorFrame(direction); };
  state.LogWindowOpen = true;
  state.LogView = true;
  model.Get("Form2").SetVisible(true);
  // The status read's request and its 37-byte reply, as every operating tick makes them.
  kv8::link::LinkProbe::RequestFrame(link.framing).length = 8;
  kv8::link::LinkProbe::ReplyFrame(link.framing).length = 37;

  kv8::forms::ToolLoop loop(model, clock);
  auto frontend = std::make_unique<kv8::gui::Frontend>(model, loop);
  frontend->Start();
  auto* memo = qobject_cast<QPlainTextEdit*>(frontend->Find("Form2", "Memo1"));
  if (memo == nullptr) return 1;

  // Each frame adds one line, each reply one more (the line of one space).
  const int expectedLines = frames + frames / 2;
  std::atomic<int64_t> hookNs{0};
  kv8::bench::Samples guiLatency;
  kv8::bench::Probe probe(guiLatency);
  auto probing = std::make_unique<kv8::bench::ProbeThread>(probe);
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
  probing.reset();
  frontend.reset();

  std::printf("%d frames, %d memo lines\n", frames, expectedLines);
  std::printf("hook on the tool thread: %.2f us per line\n",
              PerLineUs(std::chrono::nanoseconds(hookNs.load()), expectedLines));
  std::printf("until the memo shows every line: %.2f us per line\n",
              PerLineUs(shown - started, expectedLines));
  kv8::bench::Samples::PrintHeader();
  guiLatency.Print("GUI event latency while the memo catches up");
  return 0;
}
