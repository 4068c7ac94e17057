#include "connection/PollCycle.h"

#include <string>

#include "drive/RegisterMap.h"

namespace kv8::connection {

void PollCycle::Timer_200msTimer() {
  if (state_.LampCountdown > 0) --state_.LampCountdown;
  ShowTraffic();

  // Every panel is tested on every tick; navigation keeps exactly one enabled.
  if (PanelEnabled("ModalitaOperativa") && !HandOver(false) && cycles.OperatingModeCycle) {
    cycles.OperatingModeCycle();
  }
  if (PanelEnabled("Test_Interno") && connection_.ReservedAccess != 0 && !HandOver(true) &&
      cycles.EncoderTestCycle) {
    cycles.EncoderTestCycle();
  }
  if (PanelEnabled("Parametri") && !HandOver(false) && cycles.ParametersCycle) {
    cycles.ParametersCycle();
  }
  if (PanelEnabled("Upgrade_Firmware") && !HandOver(false) && cycles.FirmwareCycle) {
    cycles.FirmwareCycle();
  }
}

void PollCycle::ShowTraffic() {
  link::TrafficCounters& counters = link_.framing.Counters;
  // The figures stay within 0 to 1000; the error count never wraps.
  if (counters.transmitted > kCounterWrap) counters.transmitted = 0;
  if (counters.received > kCounterWrap) counters.received = 0;

  if (state_.LampCountdown == 0) {
    state_.LampCountdown = kTicksPerSample;
    state_.transmit.active = counters.transmitted != state_.transmit.countAtSample;
    state_.receive.active = counters.received != state_.receive.countAtSample;
    state_.transmit.countAtSample = counters.transmitted;
    state_.receive.countAtSample = counters.received;
  }
  ShowActivity(state_.transmit, "Shape22");
  ShowActivity(state_.receive, "Shape21");

  application_.Get("Label53").SetCaption(std::to_string(counters.transmitted));
  application_.Get("Label58").SetCaption(std::to_string(counters.received));
  application_.Get("Label93").SetCaption(std::to_string(counters.errors));
}

void PollCycle::ShowActivity(TrafficActivity& activity, std::string_view lamp) {
  forms::Control& shape = application_.Get(lamp);
  if (!activity.active) {
    shape.SetColor(forms::Color::BtnFace);
    return;
  }
  shape.SetColor(activity.blinkPhase ? forms::Color::Yellow : forms::Color::Lime);
  activity.blinkPhase = !activity.blinkPhase;
}

void PollCycle::SpeedButton10Click() {
  // The counts the lamps remembered stay, so the next sample normally shows activity.
  link_.framing.Counters = {};
}

bool PollCycle::HandOver(bool testPanel) {
  // Postponed, not lost, while the link or a firmware transfer is busy.
  if (link_.transactions.LinkBusy != 0 || state_.FirmwareTransferActive) return false;
  if (state_.DriveTestMode == testPanel) return false;
  state_.DriveTestMode = testPanel;
  SetDriveTestMode(testPanel);
  return true;
}

void PollCycle::SetDriveTestMode(bool on) {
  uint32_t& modeWord = link_.transactions.ModeWord;
  if (on) {
    modeWord |= drive::mode::kTestModeBit;
  } else {
    modeWord &= ~uint32_t{drive::mode::kTestModeBit};
  }
  // Neither waited for nor checked: the groups follow even when the write fails.
  link_.transactions.WriteRegister(drive::holding::kModeWord, static_cast<int32_t>(modeWord));
  for (std::string_view group : {"GroupBox6", "GroupBox9", "GroupBox10"}) {
    application_.Get(group).SetVisible(on);
  }
}

}  // namespace kv8::connection
