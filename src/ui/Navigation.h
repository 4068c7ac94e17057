#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "diagnostics/MonitorState.h"
#include "forms/Application.h"

namespace kv8::ui {

// The six work panels, stacked in one place, in the order of their headers.
inline constexpr std::array<std::string_view, 6> kWorkPanels = {
    "ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
    "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware",
};

using ControlRef = std::reference_wrapper<forms::Control>;

// Why a header did not open its panel.
enum class PanelRefusal : uint8_t {
  UpgradeCompleted,  // only a restart follows a completed firmware transfer
  NoDrive,           // no drive connected and recognised
  NotReserved,       // the maker's own panel, on another computer
};

// The controls the navigation shows, hides and switches.
struct NavigationControls {
  std::array<ControlRef, 6> headers;     // CategoryPanel1 .. CategoryPanel6, top to bottom
  std::array<ControlRef, 6> workPanels;  // in the order of kWorkPanels
  forms::Control& parameterPages;
  forms::Control& logWindow;
  forms::Control& logProgress;
  forms::Control& logMemo;
  forms::Control& monitorPanel;
  forms::Control& testPages;
  std::array<ControlRef, 3> testModeGroups;
  forms::Control& firmwareProgress;
  forms::Control& firmwareFileGroup;
  forms::Control& transferCompleted;
  forms::Control& restartNotice;
  forms::Control& firmwareMemo;

  static NavigationControls Find(forms::Application& application);
};

// The category headers on the left select the work panel on the right. Exactly one work panel is
// enabled and shown: the active panel, which the poll cycle serves. Binds its own handlers when
// built.
class Navigation {
 public:
  Navigation(forms::Application& application, diagnostics::MonitorState& monitor,
             const connection::ConnectionState& connection, const connection::PollState& poll);

  // Runs when a header's gate refused its panel.
  std::function<void(PanelRefusal)> Refused;
  // Runs when the operating panel stops being the active one.
  std::function<void()> OperatingPanelLeft;
  // Runs when the test panel stops being the active one.
  std::function<void()> TestPanelLeft;
  // Runs on every expansion of the test header, a repeated one too; bound by the tool to the
  // encoder test.
  std::function<void()> TestPanelEntered;
  // True once a firmware transfer has started: entering its panel again then leaves the panel as
  // the transfer shows it.
  std::function<bool()> FirmwareTransferStarted;

  void CategoryPanel1Expand();
  void CategoryPanel2Expand();
  void CategoryPanel3Expand();
  void CategoryPanel4Expand();
  void CategoryPanel5Expand();
  void CategoryPanel6Expand();

  // The log window's close box.
  void Form2Close();

  // Start-up: the first work panel enabled and shown, the others disabled and hidden.
  void ShowFirstPanel();
  // The name of the enabled work panel.
  std::string ActivePanel() const;

 private:
  struct Step;
  void Navigate(const Step& step);
  forms::Control& Header(int number);
  // Header i draws as selected exactly while work panel i is shown.
  void MarkShownPanel();
  void ToggleLogWindow();
  void EnterTestPanel();
  void EnterFirmwarePanel();
  void ShowParameterPage();

  NavigationControls controls_;
  diagnostics::MonitorState& monitor_;
  const connection::ConnectionState& connection_;
  const connection::PollState& poll_;
};

}  // namespace kv8::ui
