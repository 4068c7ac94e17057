// What the window costs while it only polls: the tool's window with the operating panel shown,
// connected to `kv8-sim` (its own process, on a pseudo-terminal at 9600 baud, default link), no
// other window open and nothing touched, for a span of real time. Reports the process's CPU time
// over that span as a share of one core, and the GUI thread's and the tool thread's parts of it.
//
// Usage: kv8_window_cpu_bench [SECONDS] [ROUNDS] (default 60 s, 1 round). Runs on the Qt
// platform it is given: QT_QPA_PLATFORM=offscreen, or under Xvfb (`xvfb-run -a`); without
// either it draws offscreen. CPU time, not wall time: the shared machine's load does not count.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ThreadCpu.h"
#include "forms/UiEvent.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "platform/Clock.h"
#include "platform/NativeSystem.h"
#include "ui/Tool.h"

namespace {

using namespace kv8;
using forms::UiEvent;

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Serves the GUI thread's events for `ms` of real time.
void ServeFor(int ms) {
  QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// Serves the GUI thread's events until `done`, looking every 20 ms; false after `limitMs`.
template <typename Done>
bool ServeUntil(Done done, int limitMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > limitMs) return false;
    ServeFor(20);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  QApplication application(argc, argv);
  gui::ApplyLook(application);

  // The simulated drive, a process of its own as the technician's drive is: its time is not the
  // window's. It prints its port first.
  QProcess sim;
  sim.start(QStringLiteral(KV8_SIM_PATH), {});
  if (!sim.waitForStarted() || !sim.waitForReadyRead(10'000)) {
    std::fprintf(stderr, "kv8-sim did not start\n");
    return 1;
  }
  const std::string port = sim.readLine().trimmed().toStdString();

  platform::RealClock clock;
  const auto serial = platform::MakeNativeSerialSystem();
  const auto host = platform::MakeNativeHostInfo();
  int exitCode = 0;
  {
    ui::Tool tool({clock, *serial, *host});
    tool.Start();
    gui::Frontend frontend(tool.application, tool.loop);
    frontend.MainWindow().show();
    frontend.Start();
    tool.loop.RunOnThread();

    tool.loop.Post(UiEvent::Type("ComboBox1", port));
    tool.loop.Post(UiEvent::Click("Button1"));
    tool.loop.Post(UiEvent::Expand("CategoryPanel2"));
    std::atomic<bool> connected{false};
    tool.loop.Post([&] { connected = tool.connectionState.NodePresent != 0; });
    if (!ServeUntil([&] { return connected.load(); }, 20'000)) {
      std::fprintf(stderr, "the simulated drive did not answer\n");
      exitCode = 1;
    } else {
      ServeFor(2000);  // the panel's first ticks lay it out
      std::printf("Window polling kv8-sim, operating panel, %s, %d s of real time a round\n",
                  qPrintable(QGuiApplication::platformName()), seconds);
      std::printf("  %-6s %12s %12s %12s %12s\n", "round", "process", "GUI thread", "tool thread",
                  "ticks");
      for (int round = 1; round <= rounds; ++round) {
        std::atomic<double> toolCpuStart{0};
        tool.loop.Post([&] { toolCpuStart = bench::ThreadCpuMs(); });
        const size_t ticksBefore = tool.loop.Ticks();
        const double processStart = ProcessCpuMs();
        const double guiStart = bench::ThreadCpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        ServeFor(seconds * 1000);
        const double gui = bench::ThreadCpuMs() - guiStart;
        const double process = ProcessCpuMs() - processStart;
        std::atomic<double> toolCpuEnd{-1};
        tool.loop.Post([&] { toolCpuEnd = bench::ThreadCpuMs(); });
        ServeUntil([&] { return toolCpuEnd.load() >= 0; }, 5000);
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count();
        auto share = [wallMs](double cpuMs) { return 100 * cpuMs / wallMs; };
        std::printf("  %-6d %10.2f %% %10.2f %% %10.2f %% %12zu\n", round, share(process),
                    share(gui), share(toolCpuEnd - toolCpuStart), tool.loop.Ticks() - ticksBefore);
        std::fflush(stdout);
      }
    }
    frontend.Finish();
  }
  sim.terminate();
  sim.waitForFinished(5000);
  return exitCode;
}
