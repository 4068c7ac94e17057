// The operating panel's tick against the simulated drive on a pseudo-terminal at 9600 baud, in
// real time: how long one tick takes (ticks follow each other back to back once a tick is
// longer than the 200 ms timer), next to what the protocol itself costs (the two fixed waits, and
// the wire time where it does not fit inside them), and how much of the tick the tool's own
// thread spends computing rather than waiting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>

#include "ThreadCpu.h"
#include "forms/UiEvent.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveBus.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/PtyServer.h"
#include "ui/Tool.h"

namespace {

using namespace kv8;
using bench::ThreadCpuMs;

constexpr double kBaudRate = 9600;
constexpr double kBitsPerCharacter = 11;  // start, 8 data, even parity, stop
constexpr double kFrameSilenceCharacters = 3.5;
constexpr double kFixedWaitMs = 100;

// One transaction of the tick: the request goes out, the drive answers after the frame's
// silence, and the tool reads after its fixed wait. The reply queues meanwhile, so the wire time
// costs nothing beyond the wait unless it is longer.
struct Exchange {
  double requestCharacters;
  double replyCharacters;
  double WireMs() const {
    return (requestCharacters + kFrameSilenceCharacters + replyCharacters) * kBitsPerCharacter /
           kBaudRate * 1000;
  }
};
constexpr Exchange kTickExchanges[] = {
    {8, 37},  // status block read, FC 04, 16 registers
    {8, 8},   // control-word write, FC 06, and its echo
};

double WireMs() {
  double total = 0;
  for (const Exchange& exchange : kTickExchanges)
    total += exchange.WireMs();
  return total;
}

double ProtocolMinimumMs() {
  double total = 0;
  for (const Exchange& exchange : kTickExchanges)
    total += std::max(kFixedWaitMs, exchange.WireMs());
  return total;
}

// The drive served on its own thread, the tool on the benchmark's thread, connected, with the
// operating panel shown.
class Bench {
 public:
  Bench() : pty_(platform::PseudoTerminalMaster::Open()) {
    if (!pty_) return;
    bus_.Attach(model_, responder_);
    server_ = std::make_unique<sim::PtyServer>(*pty_, bus_, driveClock_);
    thread_ = std::jthread(
        [this](std::stop_token stop) { server_->Run([&stop] { return stop.stop_requested(); }); });
    tool_ = std::make_unique<ui::Tool>(ui::ToolPlatform{toolClock_, serial_, host_});
    tool_->Start();
    forms::Application& app = tool_->application;
    app.Dispatch(forms::UiEvent::Type("ComboBox1", pty_->SlavePath()));
    app.Dispatch(forms::UiEvent::Click("Button1"));
    app.Dispatch(forms::UiEvent::Expand("CategoryPanel2"));
  }

  bool Ready() const { return tool_ && tool_->connectionState.NodePresent != 0; }
  ui::Tool& Tool() { return *tool_; }

 private:
  platform::RealClock driveClock_;
  sim::DriveModel model_;
  sim::DriveResponder responder_{model_};
  sim::DriveBus bus_;
  std::unique_ptr<platform::PseudoTerminalMaster> pty_;
  std::unique_ptr<sim::PtyServer> server_;
  std::jthread thread_;

  platform::RealClock toolClock_;
  platform::PosixSerialSystem serial_;
  platform::FixedHostInfo host_{"BENCH"};
  std::unique_ptr<ui::Tool> tool_;
};

void OperatingTick(benchmark::State& state) {
  Bench bench;
  if (!bench.Ready()) {
    state.SkipWithError("no pseudo-terminal, or the simulated drive did not answer");
    return;
  }
  connection::PollCycle& poll = bench.Tool().pollCycle;
  poll.Timer_200msTimer();  // the first tick of the panel, out of the count

  double cpuMs = 0;
  for (auto _ : state) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    poll.Timer_200msTimer();
    cpuMs += ThreadCpuMs() - cpuStart;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["protocol_minimum_ms"] = ProtocolMinimumMs();
  state.counters["fixed_waits_ms"] = kFixedWaitMs * std::size(kTickExchanges);
  state.counters["wire_ms"] = WireMs();
  state.counters["tool_cpu_ms_per_tick"] = ticks > 0 ? cpuMs / ticks : 0;
  state.counters["errors"] = bench.Tool().link.framing.Counters().errors;
}

BENCHMARK(OperatingTick)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
