#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "connection/ConnectionState.h"
#include "forms/Application.h"
#include "link/Link.h"

namespace kv8::connection {

// Sampled activity of one traffic direction, for its lamp.
struct TrafficActivity {
  int32_t countAtSample = 0;
  bool active = false;
  bool blinkPhase = false;
};

struct PollState {
  int LampCountdown = 0;
  TrafficActivity transmit;
  TrafficActivity receive;
  bool DriveTestMode = false;
  // Set by the firmware transfer while it streams an image: the other cycles stay silent.
  bool FirmwareTransferActive = false;
  // Set when a transfer has completed; the navigation then refuses every other panel.
  bool UpgradeCompleted = false;
  // The drive must be put (back) into test mode by a confirmed write before the test block is
  // read again: after a block read that got no reply or a refused one, after the link came back,
  // after the drive came back. A drive out of test mode answers that read with its status block.
  bool TestModeEntryDue = false;
  // The open loop was switched off in the mode-word image as the test panel was left, and no
  // write of it has been echoed yet: the mode word is written again on each tick until one is.
  bool OpenLoopOffDue = false;
};

// The panel cycles the tick dispatches to; the tool binds each to the part that owns its panel.
// The test-mode handover runs before them here, and ends the cycle for the tick when it writes.
struct PanelCycles {
  std::function<void()> OperatingModeCycle;
  std::function<void()> EncoderTestCycle;
  std::function<void()> ParametersCycle;
  // Also runs while the port is lost, so that a failed transfer ends; it sends nothing then.
  std::function<void()> FirmwareCycle;
  // Runs on every tick while the port is lost: the value panels show their values as stale.
  std::function<void()> LinkDown;
};

// The controls the tick reads and writes.
struct PollControls {
  forms::Control& operatingPanel;
  forms::Control& testPanel;
  forms::Control& parametersPanel;
  forms::Control& firmwarePanel;
  forms::Control& transmitLamp;
  forms::Control& receiveLamp;
  forms::Control& transmittedCount;
  forms::Control& receivedCount;
  forms::Control& errorCount;
  std::array<std::reference_wrapper<forms::Control>, 3> testModeGroups;

  static PollControls Find(forms::Application& application);
};

// The 200 ms tick: traffic figures and activity lamps, then the cycle of the enabled panel.
class PollCycle {
 public:
  static constexpr int32_t kCounterWrap = 1000;
  static constexpr int kTicksPerSample = 5;

  // Binds its own handlers when built.
  PollCycle(forms::Application& application, link::Link& link, const ConnectionState& connection,
            PollState& state);

  PanelCycles cycles;
  // Called on every tick before the panel cycles, which run only when it returns true: the
  // connection's recovery of a lost port.
  std::function<bool()> KeepLinkUp;

  void Timer_200msTimer();
  void ShowTraffic();
  void SpeedButton10Click();
  // Switches test mode and ends the open loop either way: only "Start open loop" starts it.
  link::CommResult SetDriveTestMode(bool on);
  // Called after every switch of test mode: the open loop has ended.
  std::function<void()> TestModeSwitched;
  // Bound before every exchange: a handler of the operating, parameter or firmware panel that
  // sends before the handover tick has come would read the encoder test block, so the handover
  // comes first. The tick's own exchanges pass the handover before they start.
  void HandOverBeforeExchange();
  // Before the tool lets go of the drive (a disconnect, the window closing): a drive left in test
  // mode would answer the next connect's identity read with encoder data and stay "not
  // recognised" until powered off, so the handover's own write takes it out first. A lost port
  // carries nothing; the handover then stays due. An open loop's end not yet answered is written
  // once more too.
  void EndTestModeBeforeRelease();
  // Writes the mode-word image that carries the open loop's end; an echoed write settles it.
  link::CommResult WriteOpenLoopOff();
  // True when the drive is in test mode and the shown panel's handover will take it out.
  bool HandOverDue() const;

 private:
  // True when the handover wrote the mode word: the panel's cycle ends for this tick.
  bool HandOver(bool testPanel);
  void ShowActivity(TrafficActivity& activity, forms::Control& lamp);

  PollControls controls_;
  link::Link& link_;
  const ConnectionState& connection_;
  PollState& state_;
};

}  // namespace kv8::connection
