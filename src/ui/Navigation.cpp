/*
 * Runs the main window's accordion of six category headers, each paired by index with one work
 * panel. Each expand handler describes a Step. Navigate checks the step against the poll and
 * connection state, folds the other headers, shows and enables only the chosen panel, marks the
 * header of the visible one and runs the step's extra effect. Controls are looked up once at
 * construction. Outside code learns of refusals, and of panels left or entered, only through
 * optional callbacks.
 */
#include "ui/Navigation.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "forms/HandlerBinding.h"

namespace kv8::ui {
namespace {

// Where the log window opens on the screen.
constexpr int32_t kLogWindowLeft = 0;
constexpr int32_t kLogWindowTop = 0;
constexpr int32_t kLogWindowWidth = 600;
constexpr int32_t kLogWindowHeight = 450;

}  // namespace

// Describes one header's expansion as data. The needs flags are checked before anything changes,
// and furtherEffects runs last, only when the step was not refused.
struct Navigation::Step {
  int header;  // the header expanded
  bool needsNoUpgrade;
  bool needsNode;
  bool needsReservedAccess;
  // These numbers are 1-based like header and go through Header(), where a number outside 1 to 6
  // throws std::out_of_range.
  std::initializer_list<int> collapse;  // header numbers
  std::string_view panel;               // empty: the active panel stays
  void (Navigation::*furtherEffects)() = nullptr;
};

namespace {

const forms::HandlerBinding<Navigation> kNavigationBindings[] = {
    {"CategoryPanel1", forms::kExpand, &Navigation::CategoryPanel1Expand},
    {"CategoryPanel2", forms::kExpand, &Navigation::CategoryPanel2Expand},
    {"CategoryPanel3", forms::kExpand, &Navigation::CategoryPanel3Expand},
    {"CategoryPanel4", forms::kExpand, &Navigation::CategoryPanel4Expand},
    {"CategoryPanel5", forms::kExpand, &Navigation::CategoryPanel5Expand},
    {"CategoryPanel6", forms::kExpand, &Navigation::CategoryPanel6Expand},
    {"Form2", forms::kClose, &Navigation::Form2Close},
};

std::array<ControlRef, 6> FindWorkPanels(forms::Application& application) {
  return {application.Get(kWorkPanels[0]), application.Get(kWorkPanels[1]),
          application.Get(kWorkPanels[2]), application.Get(kWorkPanels[3]),
          application.Get(kWorkPanels[4]), application.Get(kWorkPanels[5])};
}

}  // namespace

// Each name is looked up once here, and the references are kept for the Navigation's life. Headers
// and work panels must stay in the same order, since MarkShownPanel pairs them by index.
NavigationControls NavigationControls::Find(forms::Application& application) {
  return {
      .headers = {application.Get("CategoryPanel1"),   // "Configurazione seriale"
                  application.Get("CategoryPanel2"),   // "Modalità operativa"
                  application.Get("CategoryPanel3"),   // "Parametri"
                  application.Get("CategoryPanel4"),   // "Monitor Messaggi"
                  application.Get("CategoryPanel5"),   // "Test interno"
                  application.Get("CategoryPanel6")},  // "Upgrade Firmware"
      .workPanels = FindWorkPanels(application),
      .parameterPages = application.Get("PageControl1"),
      .logWindow = application.Get("Form2"),
      .logProgress = application.Get("Form2.ProgressBar2"),
      .logMemo = application.Get("Form2.Memo1"),
      .monitorPanel = application.Get("Monitor_Messaggi"),
      .testPages = application.Get("PageControl2"),
      .testModeGroups = {application.Get("GroupBox6"),    // encoder counts
                         application.Get("GroupBox9"),    // open loop
                         application.Get("GroupBox10")},  // sensor blocks
      .firmwareProgress = application.Get("GroupBox22"),
      .firmwareFileGroup = application.Get("GroupBox23"),
      .transferCompleted = application.Get("Label175"),  // "Trasferimento completato con successo"
      .restartNotice = application.Get("Label182"),      // "Chiudere e rilanciare il programma"
      .firmwareMemo = application.Get("Memo1"),
  };
}

Navigation::Navigation(forms::Application& application, diagnostics::MonitorState& monitor,
                       const connection::ConnectionState& connection,
                       const connection::PollState& poll)
    : controls_(NavigationControls::Find(application)),
      monitor_(monitor),
      connection_(connection),
      poll_(poll) {
  forms::BindHandlers<Navigation>(application, *this, kNavigationBindings);
}

void Navigation::Navigate(const Step& step) {
  // A refused expansion folds its header back, so that the next click expands it again, and
  // says why; nothing else changes.
  std::optional<PanelRefusal> refusal;
  // The conditions are tried in this order, and only the first that fails is reported. For
  // example, header 5 clicked with no drive and no reserved access gives NoDrive.
  if (step.needsNoUpgrade && poll_.UpgradeCompleted) {
    refusal = PanelRefusal::UpgradeCompleted;
  } else if (step.needsNode && connection_.NodePresent == 0) {
    refusal = PanelRefusal::NoDrive;
  } else if (step.needsReservedAccess && connection_.ReservedAccess == 0) {
    refusal = PanelRefusal::NotReserved;
  }
  if (refusal) {
    Header(step.header).SetCollapsed(true);
    if (Refused) Refused(*refusal);
    return;
  }

  for (int header : step.collapse) {
    Header(header).SetCollapsed(true);
  }
  if (!step.panel.empty()) {
    // Both flags are taken before the loops below, because those loops overwrite every panel's
    // Enabled state and the old panel could no longer be told apart.
    const bool leavesOperating =
        controls_.workPanels[1].get().Enabled() && step.panel != kWorkPanels[1];
    const bool leavesTest = controls_.workPanels[4].get().Enabled() && step.panel != kWorkPanels[4];
    // Only the panel whose name equals step.panel ends up visible and enabled; a name matching
    // none would hide and disable them all.
    for (size_t i = 0; i < kWorkPanels.size(); ++i) {
      controls_.workPanels[i].get().SetVisible(kWorkPanels[i] == step.panel);
    }
    for (size_t i = 0; i < kWorkPanels.size(); ++i) {
      controls_.workPanels[i].get().SetEnabled(kWorkPanels[i] == step.panel);
    }
    // The left callbacks run after the switch and the header marks, so they already see the new
    // panel as active.
    MarkShownPanel();
    if (leavesOperating && OperatingPanelLeft) OperatingPanelLeft();
    if (leavesTest && TestPanelLeft) TestPanelLeft();
  }
  // This runs whether or not a panel was switched, as with header 4's log window toggle.
  if (step.furtherEffects != nullptr) (this->*step.furtherEffects)();
}

forms::Control& Navigation::Header(int number) {
  return controls_.headers.at(static_cast<size_t>(number - 1));
}

void Navigation::CategoryPanel1Expand() {
  Navigate({.header = 1,
            .needsNoUpgrade = true,
            .needsNode = false,
            .needsReservedAccess = false,
            .collapse = {2, 3, 4, 5, 6},
            .panel = "ConfigurazioneSeriale"});
}

void Navigation::CategoryPanel2Expand() {
  Navigate({.header = 2,
            .needsNoUpgrade = true,
            .needsNode = true,
            .needsReservedAccess = false,
            .collapse = {1, 3, 4, 5, 6},
            .panel = "ModalitaOperativa"});
}

void Navigation::CategoryPanel3Expand() {
  Navigate({.header = 3,
            .needsNoUpgrade = true,
            .needsNode = true,
            .needsReservedAccess = false,
            .collapse = {1, 2, 4, 5, 6},
            .panel = "Parametri",
            .furtherEffects = &Navigation::ShowParameterPage});
}

// With an empty panel, the work panel on show stays as it was, and only the firmware header is
// folded.
void Navigation::CategoryPanel4Expand() {
  Navigate({.header = 4,
            .needsNoUpgrade = true,
            .needsNode = true,
            .needsReservedAccess = false,
            .collapse = {6},
            .panel = "",
            .furtherEffects = &Navigation::ToggleLogWindow});
}

void Navigation::CategoryPanel5Expand() {
  // Its own header collapses too, so every click on it repeats the step.
  Navigate({.header = 5,
            .needsNoUpgrade = true,
            .needsNode = true,
            .needsReservedAccess = true,
            .collapse = {1, 2, 3, 4, 5, 6},
            .panel = "Test_Interno",
            .furtherEffects = &Navigation::EnterTestPanel});
}

// This step has no conditions, so this header stays usable after an upgrade has completed, when
// the other five refuse.
void Navigation::CategoryPanel6Expand() {
  Navigate({.header = 6,
            .needsNoUpgrade = false,
            .needsNode = false,
            .needsReservedAccess = false,
            .collapse = {1, 2, 3, 4, 5},
            .panel = "Upgrade_Firmware",
            .furtherEffects = &Navigation::EnterFirmwarePanel});
}

void Navigation::ShowParameterPage() {
  controls_.parameterPages.SetActivePage("TabSheet1");
}

// A hidden window is first placed and its progress bar reset to 0 of 100. Then LogWindowOpen
// flips. Traced: with the window hidden and the flag false, the window is shown with its memo and
// the flag becomes true. On the next click the flag is true, so memo and window are hidden and the
// flag becomes false.
void Navigation::ToggleLogWindow() {
  forms::Control& window = controls_.logWindow;
  if (!window.Visible()) {
    window.SetBounds(kLogWindowLeft, kLogWindowTop, kLogWindowWidth, kLogWindowHeight);
    window.SetVisible(true);
    forms::Control& progress = controls_.logProgress;
    progress.SetRange(0, 100);
    progress.SetPosition(0);
  }
  bool& logWindowOpen = monitor_.LogWindowOpen;
  if (logWindowOpen) {
    logWindowOpen = false;
    controls_.logMemo.SetVisible(false);
    window.SetVisible(false);
  } else {
    logWindowOpen = true;
    controls_.logMemo.SetVisible(true);
  }
  // The embedded monitor panel is hidden and disabled on every call, whichever way the window
  // went.
  forms::Control& monitorPanel = controls_.monitorPanel;
  monitorPanel.SetVisible(false);
  monitorPanel.SetEnabled(false);
}

// Clearing the flag here makes the next header 4 click reopen the window rather than take it for
// open.
void Navigation::Form2Close() {
  monitor_.LogWindowOpen = false;
}

void Navigation::EnterTestPanel() {
  controls_.testPages.SetActivePage("TabSheet3");
  // A drive still in test mode gets no handover to show the groups again, and the open loop's
  // stop must stay in sight.
  for (forms::Control& group : controls_.testModeGroups)
    group.SetVisible(poll_.DriveTestMode);
  if (TestPanelEntered) TestPanelEntered();
}

void Navigation::EnterFirmwarePanel() {
  // One way: the other headers stay gone for the rest of the run.
  for (int header = 1; header <= 5; ++header) {
    Header(header).SetVisible(false);
  }
  // The progress of a running transfer, or how it ended, must stay in sight.
  if (FirmwareTransferStarted && FirmwareTransferStarted()) return;
  // This is reached when no transfer has started or no callback is set. The panel goes back to
  // file choice, with the progress, the result notices and the memo's old lines cleared.
  controls_.firmwareProgress.SetVisible(false);
  controls_.firmwareFileGroup.SetVisible(true);
  controls_.transferCompleted.SetVisible(false);
  controls_.restartNotice.SetVisible(false);
  forms::Control& memo = controls_.firmwareMemo;
  memo.ClearLines();
  memo.SetVisible(true);
}

// Enables and shows only the first work panel and selects its header, without Navigate's checks or
// left callbacks.
void Navigation::ShowFirstPanel() {
  for (size_t i = 0; i < kWorkPanels.size(); ++i)
    controls_.workPanels[i].get().SetEnabled(i == 0);
  for (size_t i = 0; i < kWorkPanels.size(); ++i)
    controls_.workPanels[i].get().SetVisible(i == 0);
  MarkShownPanel();
}

// Header i is selected exactly when work panel i is visible.
void Navigation::MarkShownPanel() {
  for (size_t i = 0; i < kWorkPanels.size(); ++i)
    controls_.headers[i].get().SetSelected(controls_.workPanels[i].get().Visible());
}

// The first enabled work panel is taken as the active one; with none enabled, the result is empty.
std::string Navigation::ActivePanel() const {
  for (size_t i = 0; i < kWorkPanels.size(); ++i) {
    if (controls_.workPanels[i].get().Enabled()) return std::string(kWorkPanels[i]);
  }
  return {};
}

}  // namespace kv8::ui
