#include "ui/Navigation.h"

#include <initializer_list>
#include <string_view>

namespace kv8::ui {
namespace {

// Where the log window opens on the screen.
constexpr int32_t kLogWindowLeft = 0;
constexpr int32_t kLogWindowTop = 0;
constexpr int32_t kLogWindowWidth = 600;
constexpr int32_t kLogWindowHeight = 450;

}  // namespace

struct Navigation::Step {
  bool needsNoUpgrade;
  bool needsNode;
  bool needsReservedAccess;
  std::initializer_list<int> collapse;  // header numbers
  std::string_view panel;               // empty: the active panel stays
  void (Navigation::*furtherEffects)();
};

void Navigation::Navigate(const Step& step) {
  // A refused expansion is silent: the header stays as the group left it, nothing else changes.
  if (step.needsNoUpgrade && poll_.UpgradeCompleted) return;
  if (step.needsNode && connection_.NodePresent == 0) return;
  if (step.needsReservedAccess && connection_.ReservedAccess == 0) return;

  for (int header : step.collapse) {
    application_.Get("CategoryPanel" + std::to_string(header)).SetCollapsed(true);
  }
  if (!step.panel.empty()) {
    for (std::string_view panel : kWorkPanels) {
      application_.Get(panel).SetVisible(panel == step.panel);
    }
    for (std::string_view panel : kWorkPanels) {
      application_.Get(panel).SetEnabled(panel == step.panel);
    }
  }
  if (step.furtherEffects != nullptr) (this->*step.furtherEffects)();
}

void Navigation::CategoryPanel1Expand() {
  Navigate({true, false, false, {2, 3, 4, 5, 6}, "ConfigurazioneSeriale", nullptr});
}

void Navigation::CategoryPanel2Expand() {
  Navigate({true, true, false, {1, 3, 4, 5, 6}, "ModalitaOperativa", nullptr});
}

void Navigation::CategoryPanel3Expand() {
  Navigate({true, true, false, {1, 2, 4, 5, 6}, "Parametri", &Navigation::ShowParameterPage});
}

void Navigation::CategoryPanel4Expand() {
  Navigate({true, true, false, {6}, "", &Navigation::ToggleLogWindow});
}

void Navigation::CategoryPanel5Expand() {
  // Its own header collapses too, so every click on it repeats the step.
  Navigate({true, true, true, {1, 2, 3, 4, 5, 6}, "Test_Interno", &Navigation::EnterTestPanel});
}

void Navigation::CategoryPanel6Expand() {
  Navigate(
      {false, false, false, {1, 2, 3, 4, 5}, "Upgrade_Firmware", &Navigation::EnterFirmwarePanel});
}

void Navigation::ShowParameterPage() {
  application_.Get("PageControl1").SetActivePage("TabSheet1");
}

void Navigation::ToggleLogWindow() {
  forms::Control& window = application_.Get("Form2");
  if (!window.Visible()) {
    window.SetBounds(kLogWindowLeft, kLogWindowTop, kLogWindowWidth, kLogWindowHeight);
    window.SetVisible(true);
    forms::Control& progress = application_.Get("Form2.ProgressBar2");
    progress.SetRange(0, 100);
    progress.SetPosition(0);
  }
  bool& logWindowOpen = link_.framing.LogWindowOpen;
  if (logWindowOpen) {
    logWindowOpen = false;
    application_.Get("Form2.Memo1").SetVisible(false);
    window.SetVisible(false);
  } else {
    logWindowOpen = true;
    application_.Get("Form2.Memo1").SetVisible(true);
  }
  forms::Control& monitorPanel = application_.Get("Monitor_Messaggi");
  monitorPanel.SetVisible(false);
  monitorPanel.SetEnabled(false);
}

void Navigation::Form2Close() {
  link_.framing.LogWindowOpen = false;
}

void Navigation::EnterTestPanel() {
  application_.Get("PageControl2").SetActivePage("TabSheet3");
  for (std::string_view group : {"GroupBox6", "GroupBox9", "GroupBox10"}) {
    application_.Get(group).SetVisible(false);
  }
  if (WriteBitRowHeadings) WriteBitRowHeadings();
}

void Navigation::EnterFirmwarePanel() {
  // One way: the other headers stay gone for the rest of the run.
  for (int header = 1; header <= 5; ++header) {
    application_.Get("CategoryPanel" + std::to_string(header)).SetVisible(false);
  }
  application_.Get("GroupBox22").SetVisible(false);
  application_.Get("GroupBox23").SetVisible(true);
  application_.Get("Label175").SetVisible(false);
  application_.Get("Label182").SetVisible(false);
  forms::Control& memo = application_.Get("Memo1");
  memo.ClearLines();
  memo.SetVisible(true);
}

std::string Navigation::ActivePanel() const {
  for (std::string_view panel : kWorkPanels) {
    if (application_.Get(panel).Enabled()) return std::string(panel);
  }
  return {};
}

}  // namespace kv8::ui
