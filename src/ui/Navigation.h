#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "forms/Application.h"
#include "link/Link.h"

namespace kv8::ui {

// The six work panels, stacked in one place, in the order of their headers.
inline constexpr std::array<std::string_view, 6> kWorkPanels = {
    "ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
    "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware",
};

// The category headers on the left select the work panel on the right. Exactly one work panel is
// enabled and shown: the active panel, which the poll cycle serves.
class Navigation {
 public:
  Navigation(forms::Application& application, link::Link& link,
             const connection::ConnectionState& connection, const connection::PollState& poll)
      : application_(application), link_(link), connection_(connection), poll_(poll) {}

  // Writes the bit-row headings of the test panel; bound by the encoder test.
  std::function<void()> WriteBitRowHeadings;

  void CategoryPanel1Expand();
  void CategoryPanel2Expand();
  void CategoryPanel3Expand();
  void CategoryPanel4Expand();
  void CategoryPanel5Expand();
  void CategoryPanel6Expand();

  // The log window's close box.
  void Form2Close();

  // The name of the enabled work panel.
  std::string ActivePanel() const;

 private:
  struct Step;
  void Navigate(const Step& step);
  void ToggleLogWindow();
  void EnterTestPanel();
  void EnterFirmwarePanel();
  void ShowParameterPage();

  forms::Application& application_;
  link::Link& link_;
  const connection::ConnectionState& connection_;
  const connection::PollState& poll_;
};

}  // namespace kv8::ui
