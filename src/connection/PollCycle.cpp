#include "connection/PollCycle.h"

#include <string>

#include "drive/RegisterMap.h"
#include "forms/HandlerBinding.h"

namespace kv8::connection {
namespace {

const forms::HandlerBinding<PollCycle> kPollCycleBindings[] = {
    {"SpeedButton10", forms::kClick, &PollCycle::SpeedButton10Click},
};

}  // namespace

PollControls PollControls::Find(forms::Application& application) {
  return {
      .operatingPanel = application.Get("ModalitaOperativa"),
      .testPanel = application.Get("Test_Interno"),
      .parametersPanel = application.Get("Parametri"),
      .firmwarePanel = application.Get("Upgrade_Firmware"),
      .transmitLamp = application.Get("Shape22"),         // "TX"
      .receiveLamp = application.Get("Shape21"),          // "RX"
      .transmittedCount = application.Get("Label53"),     // frames sent
      .receivedCount = application.Get("Label58"),        // frames received
      .errorCount = application.Get("Label93"),           // errors
      .testModeGroups = {application.Get("GroupBox6"),    // encoder counts
                         application.Get("GroupBox9"),    // open loop
                         application.Get("GroupBox10")},  // sensor blocks
  };
}

PollCycle::PollCycle(forms::Application& application, link::Link& link,
                     const ConnectionState& connection, PollState& state)
    : controls_(PollControls::Find(application)),
      link_(link),
      connection_(connection),
      state_(state) {
  forms::BindHandlers<PollCycle>(application, *this, kPollCycleBindings);
}

void PollCycle::Timer_200msTimer() {
  if (state_.LampCountdown > 0) --state_.LampCountdown;
  ShowTraffic();
  // No panel sends anything while the port is away. A firmware transfer whose record failed on
  // the lost port still ends on this tick: its abort sends nothing.
  if (KeepLinkUp && !KeepLinkUp()) {
    if (cycles.LinkDown) cycles.LinkDown();
    if (controls_.firmwarePanel.Enabled() && cycles.FirmwareCycle) cycles.FirmwareCycle();
    return;
  }
  // A drive that came back is identified again before the panel's traffic.
  link_.transactions.ServeDriveReturn();
  // An open loop switched off as its panel was left keeps being switched off until the drive has
  // answered, whatever panel is shown now; a handover due this tick writes it in its place.
  if (state_.OpenLoopOffDue && link_.transactions.LinkBusy() == 0 &&
      !state_.FirmwareTransferActive && !HandOverDue()) {
    WriteOpenLoopOff();
  }

  // Every panel is tested on every tick; navigation keeps exactly one enabled.
  if (controls_.operatingPanel.Enabled() && !HandOver(false) && cycles.OperatingModeCycle) {
    cycles.OperatingModeCycle();
  }
  if (controls_.testPanel.Enabled() && connection_.ReservedAccess != 0 && !HandOver(true) &&
      cycles.EncoderTestCycle) {
    cycles.EncoderTestCycle();
  }
  if (controls_.parametersPanel.Enabled() && !HandOver(false) && cycles.ParametersCycle) {
    cycles.ParametersCycle();
  }
  if (controls_.firmwarePanel.Enabled() && !HandOver(false) && cycles.FirmwareCycle) {
    cycles.FirmwareCycle();
  }
}

void PollCycle::ShowTraffic() {
  // The figures stay within 0 to 1000; the error count never wraps.
  link_.framing.WrapFrameCounts(kCounterWrap);
  const link::TrafficCounters& counters = link_.framing.Counters();

  if (state_.LampCountdown == 0) {
    state_.LampCountdown = kTicksPerSample;
    state_.transmit.active = counters.transmitted != state_.transmit.countAtSample;
    state_.receive.active = counters.received != state_.receive.countAtSample;
    state_.transmit.countAtSample = counters.transmitted;
    state_.receive.countAtSample = counters.received;
  }
  ShowActivity(state_.transmit, controls_.transmitLamp);
  ShowActivity(state_.receive, controls_.receiveLamp);

  controls_.transmittedCount.SetCaption(std::to_string(counters.transmitted));
  controls_.receivedCount.SetCaption(std::to_string(counters.received));
  controls_.errorCount.SetCaption(std::to_string(counters.errors));
}

void PollCycle::ShowActivity(TrafficActivity& activity, forms::Control& shape) {
  if (!activity.active) {
    shape.SetColor(forms::Color::BtnFace);
    return;
  }
  shape.SetColor(activity.blinkPhase ? forms::Color::Yellow : forms::Color::Lime);
  activity.blinkPhase = !activity.blinkPhase;
}

void PollCycle::SpeedButton10Click() {
  // The counts the lamps remembered stay, so the next sample normally shows activity.
  link_.framing.ResetCounters();
}

bool PollCycle::HandOver(bool testPanel) {
  // Postponed, not lost, while the link or a firmware transfer is busy.
  if (link_.transactions.LinkBusy() != 0 || state_.FirmwareTransferActive) return false;
  if (state_.DriveTestMode == testPanel) return false;
  state_.DriveTestMode = testPanel;
  // Entering test mode is not checked, unless the drive must be put back into it: then the test
  // block is read only after a confirmed write. Cleared first, so that a drive coming back during
  // the write makes it due again.
  const bool confirm = testPanel && state_.TestModeEntryDue;
  if (confirm) state_.TestModeEntryDue = false;
  const link::CommResult result = SetDriveTestMode(testPanel);
  if (result != link::kCommOk && confirm) state_.TestModeEntryDue = true;
  // The handover's write carries the open loop's end too.
  if (result == link::kCommOk) state_.OpenLoopOffDue = false;
  return true;
}

bool PollCycle::HandOverDue() const {
  return state_.DriveTestMode &&
         (controls_.operatingPanel.Enabled() || controls_.parametersPanel.Enabled() ||
          controls_.firmwarePanel.Enabled());
}

link::CommResult PollCycle::WriteOpenLoopOff() {
  const link::CommResult result = link_.transactions.WriteModeWord();
  if (result == link::kCommOk) state_.OpenLoopOffDue = false;
  return result;
}

void PollCycle::HandOverBeforeExchange() {
  // The serial panel has no handover: a connect there reads whatever mode the drive is in.
  if (HandOverDue()) HandOver(false);
}

void PollCycle::EndTestModeBeforeRelease() {
  const link::PortDriver& driver = link_.driver;
  if (link_.transactions.Connected() == 0 || !driver.CurrentRecord().open) return;
  if (HandOver(false)) return;
  // Out of test mode already, but the open loop's end still unanswered: one more try.
  if (state_.OpenLoopOffDue && link_.transactions.LinkBusy() == 0 &&
      !state_.FirmwareTransferActive) {
    WriteOpenLoopOff();
  }
}

link::CommResult PollCycle::SetDriveTestMode(bool on) {
  link::RegisterTransactions& transactions = link_.transactions;
  // The duty stays: the next "Start open loop" runs at the duty shown.
  transactions.ClearModeBits(drive::mode::kOpenLoopBit);
  if (on) {
    transactions.SetModeBits(drive::mode::kTestModeBit);
  } else {
    transactions.ClearModeBits(drive::mode::kTestModeBit);
  }
  if (TestModeSwitched) TestModeSwitched();
  // The groups follow even when the write fails.
  const link::CommResult result = link_.transactions.WriteModeWord();
  for (forms::Control& group : controls_.testModeGroups)
    group.SetVisible(on);
  return result;
}

}  // namespace kv8::connection
