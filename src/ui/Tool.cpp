#include "ui/Tool.h"

#include <string_view>

#include "connection/StartUp.h"
#include "drive/ParameterMirror.h"
#include "drive/RegisterMap.h"
#include "forms/HandlerBinding.h"
#include "ui/Language.h"

namespace kv8::ui {
namespace {

const forms::HandlerBinding<Tool> kToolBindings[] = {
    {"Image22", forms::kClick, &Tool::Image22Click},
    {"Image23", forms::kClick, &Tool::Image23Click},
    {"Form1", forms::kClose, &Tool::FormClose},
};

connection::LinkStatus StatusOfRefusal(PanelRefusal refusal) {
  switch (refusal) {
    case PanelRefusal::UpgradeCompleted:
      return connection::LinkStatus::PanelsClosedAfterUpgrade;
    case PanelRefusal::NoDrive:
      return connection::LinkStatus::PanelNeedsDrive;
    case PanelRefusal::NotReserved:
      return connection::LinkStatus::PanelReserved;
  }
  return connection::LinkStatus::None;
}

}  // namespace

StartUpControls StartUpControls::Find(forms::Application& application) {
  return {
      .firmwareProgressBar = application.Get("ProgressBar2"),
      .portBox = application.Get("ComboBox1"),  // "COM"
      .statusAndAlarms = application.Get("GroupBox4"),
      .programMarkers = {application.Get("Label79"),  // "->" of each program step
                         application.Get("Label82"), application.Get("Label83"),
                         application.Get("Label98")},
      .masterSettings = application.Get("GroupBox1"),  // "Impostazioni master"
      .connectButton = application.Get("Button1"),     // "Connetti"
      .disconnectButton = application.Get("Button3"),  // "Disconnetti"
      .reservedData = application.Get("GroupBox25"),   // "Dati riservati costruttore"
      .firmwarePanel = application.Get("Upgrade_Firmware"),
  };
}

Tool::Tool(ToolPlatform toolPlatform, ToolSettings toolSettings)
    : platform(toolPlatform),
      settings(std::move(toolSettings)),
      link(platform.serial, platform.clock),
      connection(application, link, connectionState, language),
      pollCycle(application, link, connectionState, pollState),
      navigation(application, monitorState, connectionState, pollState),
      parameterPanel(application, link, platform.clock, parameterState, language.messages),
      program(application, link, motionState, programState, parameterState, language),
      motionCommands(application, link, motionState, parameterPanel),
      operatingMode(application, link, platform.clock, pollState, language,
                    {parameterPanel, parameterState, program}, operatingState, motionState),
      firmware(application, link, platform.clock, connectionState, pollState, language,
               firmwareState, settings.BootEntryWord),
      monitor(application, link, language, monitorState),
      encoderTest(application, link, pollState, encoderTestState, language.messages),
      loop(application, platform.clock) {
  forms::BindHandlers<Tool>(application, *this, kToolBindings);

  // The hooks between the parts: a lower part calls up only through these.
  connection.ReadParameters = [this] { parameterPanel.ReadParameters(); };
  link.transactions.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
    if (drive::UpdateParameterMirror(parameterState, reg, value) != nullptr)
      parameterPanel.ShowValue(reg);
  };
  connection.Disconnected = [this] {
    motionCommands.Disconnected();
    compareWindow.Disconnected();
  };
  navigation.Refused = [this](PanelRefusal refusal) {
    connection.ShowStatus({StatusOfRefusal(refusal), 0});
  };
  navigation.OperatingPanelLeft = [this] { motionCommands.OperatingPanelLeft(); };
  link.transactions.BeforeExchange = [this] { pollCycle.HandOverBeforeExchange(); };
  link.transactions.ControlWordCarried = [this] { motionCommands.ControlWordCarried(); };
  pollCycle.cycles.OperatingModeCycle = [this] { operatingMode.OperatingModeCycle(); };
  pollCycle.cycles.EncoderTestCycle = [this] { encoderTest.EncoderTestCycle(); };
  pollCycle.cycles.ParametersCycle = [this] { parameterPanel.ParametersCycle(); };
  pollCycle.cycles.FirmwareCycle = [this] { firmware.FirmwareCycle(); };
  pollCycle.KeepLinkUp = [this] { return connection.KeepLinkUp(); };
  pollCycle.cycles.LinkDown = [this] {
    operatingMode.LinkDown();
    encoderTest.LinkDown();
    trendRecorder.LinkDown();
  };
  operatingMode.StatusBlockRead = [this](const std::optional<drive::StatusBlock>& block) {
    trendRecorder.StatusBlockRead(block);
  };
  parameterPanel.TrendWatched = [this] { return trendWindow.WindowOpen(); };
  parameterPanel.StatusBlockRead = [this](const std::optional<drive::StatusBlock>& block) {
    trendRecorder.StatusBlockRead(block);
  };
  motionCommands.ControlWordChanged = [this] { operatingMode.ControlWordChanged(); };
  operatingMode.TakeWaitingCommands = [this] {
    loop.RunPendingEventsWhile(operation::MotionCommands::ChangesControlWord);
  };
  pollCycle.TestModeSwitched = [this] { encoderTest.ShowOpenLoopStopped(); };
  link.transactions.DriveCameBack = [this] { DriveCameBack(); };
  // The open loop ends as its panel is left or entered again; leaving for a panel with a
  // handover, the handover's own write carries it.
  navigation.TestPanelLeft = [this] {
    if (encoderTest.SwitchOpenLoopOff() && !pollCycle.HandOverDue()) pollCycle.WriteOpenLoopOff();
  };
  navigation.TestPanelEntered = [this] {
    if (encoderTest.SwitchOpenLoopOff()) pollCycle.WriteOpenLoopOff();
    encoderTest.PanelEntered();
  };
  navigation.FirmwareTransferStarted = [this] { return firmware.TransferStarted(); };
  connection.BeforeDisconnect = [this] { pollCycle.EndTestModeBeforeRelease(); };
  link.framing.MonitorFrame = [this](int direction) { monitor.MonitorFrame(direction); };
  loop.SetTickHandler([this] {
    pollCycle.Timer_200msTimer();
    trendWindow.Publish();
    eventWatch.AfterStep();
  });
  loop.SetIdleHandler([this](platform::Duration nextTick) { return LineIdle(nextTick); });
  // Last: it wraps the hooks bound above.
  eventWatch.Bind();
}

void Tool::Start() {
  application.RunGuarded([this] { FormCreate(); });
  // The timer's first tick comes one interval after the creation handler has finished.
  loop.RestartTimer();
}

platform::Duration Tool::LineIdle(platform::Duration nextTick) {
  // Only the fast link uses the line between ticks; by default it stays as the ticks leave it.
  if (!link.pace.Fast()) return nextTick;
  // A record as soon as the last one's acknowledgement is in; one a step, so a close is served
  // between records.
  if (firmware.FirmwareIdleStep()) return platform.clock.Now();
  const platform::Duration again = operatingMode.ReadBetweenTicks(nextTick);
  // Asked again at once only after a read: the trend window shows its sample.
  if (again <= platform.clock.Now()) trendWindow.Publish();
  return again;
}

void Tool::Image22Click() {
  SetLanguage(kItalian);
}

void Tool::Image23Click() {
  SetLanguage(kEnglish);
}

void Tool::FormClose() {
  // Nothing is sent on a lost port, and nothing of the Modbus side once the line has been
  // handed to the boot loader.
  const link::PortDriver& driver = link.driver;
  if (link.transactions.Connected() != 0 && driver.CurrentRecord().open != 0 &&
      !firmwareState.transferStarted) {
    motionCommands.EndAtClose();
  }
  pollCycle.EndTestModeBeforeRelease();
  // No tick after this one may move the drive or put it back into test mode.
  loop.Stop();
}

void Tool::DriveCameBack() {
  // A drive in its boot loader does not answer the identity read; a drive never identified is
  // identified by the next connect.
  if (startUp.firmwarePanel.Enabled() || pollState.FirmwareTransferActive ||
      firmwareState.transferStarted || connectionState.NodePresent == 0) {
    return;
  }
  // A drive that stayed powered is still in test mode, where its identity registers hold test
  // data; the test panel puts it back with a confirmed write.
  pollCycle.EndTestModeBeforeRelease();
  pollState.TestModeEntryDue = true;
  connection.IdentifyAgain();
}

void Tool::SetLanguage(int32_t value) {
  ui::SetLanguage(application.MainForm(), language, value);
  ui::SetWindowTitles(application, value);
  connection.ShowStatus();
  parameterPanel.ShowEntryHints();
  trendWindow.ShowLanguage();
  compareWindow.ShowLanguage();
  parameterBackup.ShowLanguage();
  eventWindow.ShowLanguage();
}

void Tool::FormCreate() {
  navigation.ShowFirstPanel();
  forms::Control& progress = startUp.firmwareProgressBar;
  progress.SetRange(0, 100);
  progress.SetPosition(0);
  parameterPanel.ShowSoftLimitsUnknown();
  connection::FillPortList(startUp.portBox, link.driver);
  startUp.statusAndAlarms.SetVisible(true);
  link.transactions.SetControlBits(drive::control::kStopReleased);
  for (forms::Control& marker : startUp.programMarkers)
    marker.SetVisible(false);
  startUp.masterSettings.SetVisible(true);
  SetLanguage(kItalian);
  startUp.connectButton.SetVisible(true);
  startUp.disconnectButton.SetVisible(false);
  connectionState.ReservedAccess =
      connection::ComputeReservedAccess(platform.host, settings.ReservedComputerPrefix);
  if (connectionState.ReservedAccess == 0) startUp.reservedData.SetVisible(false);
}

}  // namespace kv8::ui
