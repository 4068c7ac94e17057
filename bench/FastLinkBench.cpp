// The operating panel with the fast link off and on, side by side, in virtual time against the
// in-process simulated drive (a pseudo-terminal has no wire time): how often the display is
// refreshed (the tick's status reads and those between ticks, each a trend sample), and how long
// a click waits until its frame reaches the drive. Clicks are posted at many phases of the tick
// period and served as the tool thread's loop serves them: after the tick or read in progress,
// or, on the fast link, a press or release that came during the tick's status read by that
// tick's control-word write. By default a jog press or release is carried by the next tick's
// control-word write, on the fast link by a write of its own at once; "PC control" writes the
// mode word from its own handler.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "forms/UiEvent.h"
#include "forms/VirtualTime.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "platform/HostInfo.h"
#include "sim/SimulatedDrive.h"
#include "ui/Tool.h"

namespace {

using namespace kv8;
using forms::UiEvent;

constexpr platform::Duration kRefreshSpan = platform::Milliseconds(60'000);
constexpr int kClickPhases = 67;  // 3 ms apart over the 200 ms period

struct Setup {
  uint32_t baudRate;
  bool fast;
};

double Ms(platform::Duration duration) {
  return static_cast<double>(duration.count()) / 1000;
}

// Variant 1 offers "PC control" and leaves the jog buttons to it; the default model jogs freely.
constexpr uint8_t kModelWithPcControl = 17;
constexpr uint8_t kModelJogging = 16;

// A tool connected to the drive at the setup's line, the operating panel shown.
class Bench {
 public:
  Bench(const Setup& setup, uint8_t modelCode) {
    drive_.SetLineFormat({setup.baudRate, 8, 2, 0});
    drive_.SetModelCode(modelCode);
    drive_.SetMonitor([this](sim::SimulatedDrive::Direction direction,
                             std::span<const uint8_t> bytes, platform::Duration at) {
      if (direction == sim::SimulatedDrive::Direction::ToDrive) frames_.push_back({bytes, at});
    });
    tool_.Start();
    forms::Application& app = tool_.application;
    app.Dispatch(UiEvent::Type("ComboBox3", std::to_string(setup.baudRate)));
    if (setup.fast) app.Dispatch(UiEvent::Check("CheckBox17", true));
    app.Dispatch(UiEvent::Click("Button1"));
    app.Dispatch(UiEvent::Expand("CategoryPanel2"));
    forms::RunTicks(tool_.loop, clock_, 3);
  }

  // The drive answered at the line the setup asked for.
  bool Connected(const Setup& setup) const {
    return tool_.link.driver.CurrentRecord().lineSettings.baudRate == setup.baudRate &&
           tool_.connectionState.NodePresent != 0;
  }

  double RefreshHz() {
    const uint64_t before = tool_.trendHistory.SamplesMade();
    forms::RunFor(tool_.loop, clock_, kRefreshSpan);
    const uint64_t reads = tool_.trendHistory.SamplesMade() - before;
    return static_cast<double>(reads) / (Ms(kRefreshSpan) / 1000);
  }

  // The time from `click` at `phase` after a tick boundary until the first frame that starts
  // with `frameStart` reached the drive; `before` has been served and carried first, `after`
  // follows.
  double ClickLatencyMs(platform::Duration phase, const std::optional<UiEvent>& before,
                        const UiEvent& click, const UiEvent& after,
                        const std::vector<uint8_t>& frameStart) {
    if (before) {
      tool_.loop.Post(*before);
      forms::RunTicks(tool_.loop, clock_, 2);
    }
    const platform::Duration clickAt = tool_.loop.NextTickTime() + phase;
    // Posted at its time, as the GUI thread posts it, whatever the tool thread is doing.
    clock_.Schedule(clickAt, [this, click] { tool_.loop.Post(click); });
    clock_.AdvanceTo(clock_.Now());  // already due when a tick is
    frames_.clear();
    ServeUntil(clickAt);
    tool_.loop.RunPendingEvents();
    std::optional<platform::Duration> reached;
    while (!reached) {
      reached = Reached(frameStart, clickAt);
      if (!reached) Step(clickAt + platform::Milliseconds(2000));
    }
    tool_.loop.Post(after);
    forms::RunTicks(tool_.loop, clock_, 2);
    return Ms(*reached - clickAt);
  }

 private:
  struct Frame {
    std::vector<uint8_t> bytes;
    platform::Duration at;
    Frame(std::span<const uint8_t> data, platform::Duration time)
        : bytes(data.begin(), data.end()), at(time) {}
  };

  std::optional<platform::Duration> Reached(const std::vector<uint8_t>& start,
                                            platform::Duration since) const {
    for (const Frame& frame : frames_) {
      if (frame.at >= since && frame.bytes.size() >= start.size() &&
          std::equal(start.begin(), start.end(), frame.bytes.begin())) {
        return frame.at;
      }
    }
    return std::nullopt;
  }

  // One turn of the tool thread's loop: the events waiting, else a due tick, else an idle step,
  // else the wait for the next tick (or `limit`).
  void Step(platform::Duration limit) {
    forms::ToolLoop& loop = tool_.loop;
    if (loop.RunPendingEvents() > 0 || loop.RunDueTick()) return;
    const platform::Duration before = clock_.Now();
    if (loop.RunIdleStep() && clock_.Now() > before) return;
    clock_.AdvanceTo(std::min(loop.NextTickTime(), std::max(limit, clock_.Now())));
  }

  // The loop runs until the click arrives; a step in progress then ends first.
  void ServeUntil(platform::Duration clickAt) {
    while (clock_.Now() < clickAt)
      Step(clickAt);
  }

  platform::VirtualClock clock_;
  platform::FakeSerialSystem serial_{clock_};
  platform::FakeLine& line_ = serial_.AddLine("SIM");
  sim::SimulatedDrive drive_{clock_, line_};
  platform::FixedHostInfo host_{"BENCH"};
  ui::Tool tool_{{clock_, serial_, host_}};
  std::vector<Frame> frames_;
};

struct Latency {
  double p50 = 0;
  double p95 = 0;
  double max = 0;
};

Latency Percentiles(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&samples](double q) {
    return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5)];
  };
  return {at(0.5), at(0.95), samples.back()};
}

struct Click {
  const char* name;
  uint8_t modelCode;
  std::optional<UiEvent> before;  // served and carried before the click
  UiEvent click;
  UiEvent after;
  std::vector<uint8_t> frameStart;  // the click's frame at the drive
};

Latency Clicks(const Setup& setup, const Click& click) {
  Bench bench(setup, click.modelCode);
  std::vector<double> samples;
  for (int i = 0; i < kClickPhases; ++i) {
    const platform::Duration phase{i * 200'000 / kClickPhases};
    samples.push_back(
        bench.ClickLatencyMs(phase, click.before, click.click, click.after, click.frameStart));
  }
  return Percentiles(samples);
}

const char* ModeName(bool fast) {
  return fast ? "fast" : "default";
}

}  // namespace

int main() {
  const Setup setups[] = {{9600, false}, {9600, true}, {115200, false}, {115200, true}};
  std::printf("Status refresh on the operating panel over %.0f s of virtual time\n",
              Ms(kRefreshSpan) / 1000);
  std::printf("  %-8s %-8s %10s\n", "baud", "mode", "refresh");
  for (const Setup& setup : setups) {
    Bench bench(setup, kModelJogging);
    if (!bench.Connected(setup)) {
      std::printf("  %-8u %-8s   not connected\n", setup.baudRate, ModeName(setup.fast));
      continue;
    }
    std::printf("  %-8u %-8s %7.1f Hz\n", setup.baudRate, ModeName(setup.fast), bench.RefreshHz());
  }

  // The control word to register 42: 0x0005 with jog + pressed, 0x0004 with every button let
  // go, 0x0000 with stop held. PC control ticked: the mode word to register 41.
  const std::vector<uint8_t> jogPressed = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x05};
  const std::vector<uint8_t> released = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x04};
  const std::vector<uint8_t> stopHeld = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x00};
  const std::vector<uint8_t> modeWrite = {0x01, 0x06, 0x00, 0x29};
  const Click clicks[] = {
      {"jog +", kModelJogging, std::nullopt, UiEvent::MouseDown("SpeedButton1"),
       UiEvent::MouseUp("SpeedButton1"), jogPressed},
      {"jog + release", kModelJogging, UiEvent::MouseDown("SpeedButton1"),
       UiEvent::MouseUp("SpeedButton1"), UiEvent::MouseUp("SpeedButton1"), released},
      {"stop press", kModelJogging, std::nullopt, UiEvent::MouseDown("SpeedButton4"),
       UiEvent::MouseUp("SpeedButton4"), stopHeld},
      {"PC control", kModelWithPcControl, std::nullopt, UiEvent::Check("CheckBox14", true),
       UiEvent::Check("CheckBox14", false), modeWrite},
  };
  std::printf("\nClick to its frame at the drive, %d phases of the tick period (ms)\n",
              kClickPhases);
  std::printf("  %-8s %-8s %-14s %8s %8s %8s\n", "baud", "mode", "click", "p50", "p95", "max");
  for (const Setup& setup : setups) {
    for (const Click& click : clicks) {
      const Latency latency = Clicks(setup, click);
      std::printf("  %-8u %-8s %-14s %8.1f %8.1f %8.1f\n", setup.baudRate, ModeName(setup.fast),
                  click.name, latency.p50, latency.p95, latency.max);
    }
  }
  return 0;
}
