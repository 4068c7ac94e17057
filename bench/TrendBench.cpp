// Measures the trend window with six series shown and a full history (150 000 samples), while
// the operating panel's reads of the simulated drive on a pseudo-terminal (9600 baud, real time)
// add samples at the operating rate:
//   - redraw per frame (QCustomPlot's replot) following the newest samples, over the chosen
//     60 s and over the whole history;
//   - zoom from the whole history to a 60 s window: choosing the span (the axes follow the data
//     in it), and that with its replot;
//   - GUI event latency meanwhile: from an event posted to the GUI thread to its handling there;
//   - the operating tick on the tool thread (its reads and the trend's publish), wall and CPU
//     time, with the window closed and open, in the same run;
//   - resident memory with the full history and after clearing it.
//
// Usage: kv8_trend_bench [TICKS] (ticks per phase, default 20). Without a display it draws
// offscreen.
#include <qcustomplot.h>

#include <QApplication>
#include <QWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LatencyProbe.h"
#include "ThreadCpu.h"
#include "forms/UiEvent.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "gui/widgets/TrendPlot.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/PtyServer.h"
#include "ui/Tool.h"

namespace {

using namespace kv8;
using bench::Clock;
using bench::Samples;
using bench::ThreadCpuMs;
using forms::UiEvent;

constexpr double kSampleSeconds = 0.025;  // the history as the fast link fills it, 40 Hz
constexpr int kZoomRounds = 20;

Clock::duration Ms(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// The process's resident set, from the kernel's own account.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

// Serves the GUI thread's events until `done` or the time is up.
template <typename Done>
bool ServeUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(120)) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void ServeFor(std::chrono::milliseconds time) {
  const auto until = Clock::now() + time;
  while (Clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Six smooth curves of different units and sizes, one sample every 25 ms.
std::array<double, operation::kTrendSeriesCount> SyntheticValues(double seconds) {
  std::array<double, operation::kTrendSeriesCount> values{};
  for (size_t s = 0; s < values.size(); ++s)
    values[s] = (100.0 * static_cast<double>(s + 1)) * std::sin(seconds / (3.0 + s));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const int ticks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
  QApplication application(argc, argv);
  gui::ApplyLook(application);

  // The simulated drive on its own thread.
  auto pty = platform::PseudoTerminalMaster::Open();
  if (!pty) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  platform::RealClock driveClock;
  sim::DriveModel driveModel;
  sim::DriveResponder responder{driveModel};
  sim::DriveBus bus;
  bus.Attach(driveModel, responder);
  sim::PtyServer server(*pty, bus, driveClock);
  std::jthread drive(
      [&server](std::stop_token stop) { server.Run([&stop] { return stop.stop_requested(); }); });

  platform::RealClock clock;
  platform::PosixSerialSystem serial;
  platform::FixedHostInfo host{"BENCH"};
  ui::Tool tool{{clock, serial, host}};
  tool.Start();
  auto frontend = std::make_unique<gui::Frontend>(tool.application, tool.loop);
  frontend->Start();
  tool.loop.RunOnThread();

  // A full history that ends now, then the drive connected with the operating panel shown.
  std::atomic<bool> filled{false};
  tool.loop.Post([&] {
    const double now = std::chrono::duration<double>(clock.Now()).count();
    const size_t capacity = tool.trendHistory.Capacity();
    for (size_t i = 0; i < capacity; ++i) {
      const double seconds = now - static_cast<double>(capacity - i) * kSampleSeconds;
      tool.trendHistory.Add(seconds, SyntheticValues(seconds));
    }
    filled = true;
  });
  tool.loop.Post(UiEvent::Type("ComboBox1", pty->SlavePath()));
  tool.loop.Post(UiEvent::Click("Button1"));
  tool.loop.Post(UiEvent::Expand("CategoryPanel2"));
  std::atomic<bool> connected{false};
  tool.loop.Post([&] { connected = tool.connectionState.NodePresent != 0; });
  if (!ServeUntil([&] { return filled && connected; })) {
    std::fprintf(stderr, "the simulated drive did not answer\n");
    return 1;
  }

  // Ticks on the tool thread, each one posted by the one before, so the front end gets each
  // tick's changes as it would from the timer.
  auto runTicks = [&](Samples& wall, Samples& cpu) {
    std::atomic<int> left{ticks};
    std::function<void()> one = [&] {
      const auto wallStart = Clock::now();
      const double cpuStart = ThreadCpuMs();
      tool.pollCycle.Timer_200msTimer();
      tool.trendWindow.Publish();
      cpu.Add(Ms(ThreadCpuMs() - cpuStart));
      wall.Add(Clock::now() - wallStart);
      if (--left > 0) tool.loop.Post(one);
    };
    tool.loop.Post(one);
    ServeUntil([&] { return left == 0; });
  };

  Samples tickClosedWall;
  Samples tickClosedCpu;
  runTicks(tickClosedWall, tickClosedCpu);

  // The window open with six series: position, position error, speed, motor voltage, motor
  // current, torque.
  tool.loop.Post(UiEvent::Click("Button301"));
  for (const char* box : {"Form3.CheckBox4", "Form3.CheckBox5", "Form3.CheckBox6"})
    tool.loop.Post(UiEvent::Check(box, true));
  auto* plot = qobject_cast<gui::TrendPlot*>(frontend->Find("Form3", "Chart1"));
  QWidget* window = frontend->Window("Form3");
  if (plot == nullptr || window == nullptr) return 1;
  QCustomPlot& canvas = plot->Plot();
  if (!ServeUntil([&] {
        return window->isVisible() && canvas.graphCount() == 6 &&
               plot->History().Size() == plot->History().Capacity();
      })) {
    std::fprintf(stderr, "the trend window did not show the history\n");
    return 1;
  }
  ServeFor(std::chrono::seconds(1));  // the first frames settle

  Samples* redraw = nullptr;
  Clock::time_point replotStart{};
  QObject::connect(&canvas, &QCustomPlot::beforeReplot, [&] { replotStart = Clock::now(); });
  QObject::connect(&canvas, &QCustomPlot::afterReplot, [&] {
    if (redraw != nullptr) redraw->Add(Clock::now() - replotStart);
  });

  Samples guiLatency60;
  bench::Probe probe60(guiLatency60);
  auto probing = std::make_unique<bench::ProbeThread>(probe60);
  Samples redraw60;
  Samples tickOpenWall;
  Samples tickOpenCpu;
  redraw = &redraw60;
  runTicks(tickOpenWall, tickOpenCpu);
  probing.reset();

  Samples guiLatencyAll;
  bench::Probe probeAll(guiLatencyAll);
  Samples redrawAll;
  Samples tickAllWall;
  Samples tickAllCpu;
  plot->SetSpan(0);
  redraw = &redrawAll;
  probing = std::make_unique<bench::ProbeThread>(probeAll);
  runTicks(tickAllWall, tickAllCpu);
  probing.reset();
  redraw = nullptr;

  // From the whole history to the last 60 s, as the range box does, drawn at once.
  Samples zoom;
  Samples zoomDrawn;
  for (int round = 0; round < kZoomRounds; ++round) {
    plot->SetSpan(0);
    canvas.replot(QCustomPlot::rpImmediateRefresh);
    const auto start = Clock::now();
    plot->SetSpan(60);
    zoom.Add(Clock::now() - start);
    canvas.replot(QCustomPlot::rpImmediateRefresh);
    zoomDrawn.Add(Clock::now() - start);
  }

  const double fullMiB = ResidentMiB();
  tool.loop.Post(UiEvent::Click("Form3.SpeedButton2"));
  tool.loop.Post(UiEvent::Click("Form3.SpeedButton6"));
  ServeUntil([&] { return plot->History().Empty(); });
  ServeFor(std::chrono::seconds(1));
  const double clearedMiB = ResidentMiB();

  frontend.reset();  // ends the tool thread
  drive.request_stop();
  drive.join();

  std::printf("Trend window: 6 series, %zu samples each, %d operating ticks per phase\n",
              tool.trendHistory.Capacity(), ticks);
  Samples::PrintHeader();
  redraw60.Print("redraw per frame, following 60 s");
  redrawAll.Print("redraw per frame, following all");
  zoom.Print("zoom from all to 60 s (range and axes)");
  zoomDrawn.Print("zoom from all to 60 s, drawn");
  guiLatency60.Print("GUI event latency, following 60 s");
  guiLatencyAll.Print("GUI event latency, following all");
  tickClosedWall.Print("operating tick, window closed");
  tickOpenWall.Print("operating tick, window open (60 s)");
  tickAllWall.Print("operating tick, window open (all)");
  tickClosedCpu.Print("tool CPU per tick, window closed");
  tickOpenCpu.Print("tool CPU per tick, window open (60 s)");
  tickAllCpu.Print("tool CPU per tick, window open (all)");
  std::printf("resident memory: %.1f MiB with the full history, %.1f MiB after clearing it\n",
              fullMiB, clearedMiB);
  return 0;
}
