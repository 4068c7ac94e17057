#include <gtest/gtest.h>

#include <string>

#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "diagnostics/MonitorState.h"
#include "forms/Application.h"
#include "ui/Navigation.h"
#include "ui/Windows.h"

namespace kv8::ui {
namespace {

constexpr std::string_view kPanels[] = {
    "ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
    "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware"};

struct GateCase {
  const char* name;
  int header;
  bool nodePresent;
  bool reservedAccess;
  bool upgradeCompleted;
  const char* activeAfter;
};

// Every header under the flags its gate reads; the step starts from the operating panel.
const GateCase kGates[] = {
    {"SerialOpensWithoutNode", 1, false, false, false, "ConfigurazioneSeriale"},
    {"SerialRefusedAfterUpgrade", 1, true, true, true, "ModalitaOperativa"},
    {"OperatingNeedsNode", 2, false, true, false, "ModalitaOperativa"},
    {"ParametersNeedNode", 3, false, true, false, "ModalitaOperativa"},
    {"ParametersOpen", 3, true, false, false, "Parametri"},
    {"ParametersRefusedAfterUpgrade", 3, true, true, true, "ModalitaOperativa"},
    {"MonitorKeepsThePanel", 4, true, false, false, "ModalitaOperativa"},
    {"TestNeedsAccess", 5, true, false, false, "ModalitaOperativa"},
    {"TestNeedsNode", 5, false, true, false, "ModalitaOperativa"},
    {"TestOpens", 5, true, true, false, "Test_Interno"},
    {"TestRefusedAfterUpgrade", 5, true, true, true, "ModalitaOperativa"},
    {"FirmwareHasNoGate", 6, false, false, true, "Upgrade_Firmware"},
};

class NavigationGate : public testing::TestWithParam<GateCase> {
 protected:
  forms::Application application{DeclareWindows};
  diagnostics::MonitorState monitor;
  connection::ConnectionState connection;
  connection::PollState poll;
  Navigation navigation{application, monitor, connection, poll};
};

TEST_P(NavigationGate, OpensItsPanelOnlyWhenTheGateHolds) {
  const GateCase& c = GetParam();
  connection.NodePresent = 1;
  navigation.CategoryPanel2Expand();
  ASSERT_EQ(navigation.ActivePanel(), "ModalitaOperativa");

  connection.NodePresent = c.nodePresent ? 1 : 0;
  connection.ReservedAccess = c.reservedAccess ? 1 : 0;
  poll.UpgradeCompleted = c.upgradeCompleted;
  void (Navigation::*const expand[])() = {
      &Navigation::CategoryPanel1Expand, &Navigation::CategoryPanel2Expand,
      &Navigation::CategoryPanel3Expand, &Navigation::CategoryPanel4Expand,
      &Navigation::CategoryPanel5Expand, &Navigation::CategoryPanel6Expand};
  (navigation.*expand[c.header - 1])();

  EXPECT_EQ(navigation.ActivePanel(), c.activeAfter);
  // Exactly one work panel is enabled, and it is the one shown.
  int enabled = 0;
  for (std::string_view panel : kPanels) {
    const forms::Control& control = application.Get(panel);
    enabled += control.Enabled() ? 1 : 0;
    EXPECT_EQ(control.Visible(), control.Enabled()) << panel;
  }
  EXPECT_EQ(enabled, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationGate, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<GateCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv8::ui
