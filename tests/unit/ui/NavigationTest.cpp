/*
 * Parameterised checks of the gates that decide whether expanding a category header opens its work
 * panel. Each case starts with the operating panel open, sets the node, access and upgrade flags,
 * then expands one header as a click would. It checks which panel is active, which refusal the
 * Refused callback received, that a refused header folds back, and that exactly one work panel is
 * both enabled and visible.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "diagnostics/MonitorState.h"
#include "forms/Application.h"
#include "ui/Navigation.h"
#include "ui/Windows.h"

namespace kv8::ui {
namespace {

// These are the six work panels. The test requires that exactly one of them is enabled and that
// each one's Visible matches its Enabled.
constexpr std::string_view kPanels[] = {
    "ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
    "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware"};

// header picks the control "CategoryPanel" plus the number, so 3 means CategoryPanel3. activeAfter
// is the panel expected to be active once the handler has run.
struct GateCase {
  const char* name;
  int header;
  bool nodePresent;
  bool reservedAccess;
  bool upgradeCompleted;
  const char* activeAfter;
  std::optional<PanelRefusal> refusal;  // said when the gate fails
};

using R = PanelRefusal;

// Every header under the flags its gate reads; the step starts from the operating panel. A
// refused header folds back and says why.
const GateCase kGates[] = {
    {"SerialOpensWithoutNode", 1, false, false, false, "ConfigurazioneSeriale", std::nullopt},
    {"SerialRefusedAfterUpgrade", 1, true, true, true, "ModalitaOperativa", R::UpgradeCompleted},
    {"OperatingNeedsNode", 2, false, true, false, "ModalitaOperativa", R::NoDrive},
    {"ParametersNeedNode", 3, false, true, false, "ModalitaOperativa", R::NoDrive},
    {"ParametersOpen", 3, true, false, false, "Parametri", std::nullopt},
    {"ParametersRefusedAfterUpgrade", 3, true, true, true, "ModalitaOperativa",
     R::UpgradeCompleted},
    {"MonitorKeepsThePanel", 4, true, false, false, "ModalitaOperativa", std::nullopt},
    {"TestNeedsAccess", 5, true, false, false, "ModalitaOperativa", R::NotReserved},
    {"TestNeedsNode", 5, false, true, false, "ModalitaOperativa", R::NoDrive},
    {"TestOpens", 5, true, true, false, "Test_Interno", std::nullopt},
    {"TestRefusedAfterUpgrade", 5, true, true, true, "ModalitaOperativa", R::UpgradeCompleted},
    {"FirmwareHasNoGate", 6, false, false, true, "Upgrade_Firmware", std::nullopt},
};

// navigation is declared last because it holds the four members above it, and members are
// constructed in declaration order.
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
  // The node is forced present so that expanding CategoryPanel2 can open ModalitaOperativa, the
  // common starting point. The case's own flags are written only after that.
  connection.NodePresent = 1;
  navigation.CategoryPanel2Expand();
  ASSERT_EQ(navigation.ActivePanel(), "ModalitaOperativa");

  connection.NodePresent = c.nodePresent ? 1 : 0;
  connection.ReservedAccess = c.reservedAccess ? 1 : 0;
  poll.UpgradeCompleted = c.upgradeCompleted;
  std::optional<PanelRefusal> refused;
  // refused stays nullopt unless the handler reports a refusal, so a comparison with a nullopt
  // refusal checks that none was reported.
  navigation.Refused = [&refused](PanelRefusal refusal) { refused = refusal; };
  // The user's click: the header opens, then its handler runs.
  forms::Control& header = application.Get("CategoryPanel" + std::to_string(c.header));
  // Every header must start collapsed, so the SetCollapsed(false) below is the expansion under
  // test.
  ASSERT_TRUE(header.Collapsed());
  header.SetCollapsed(false);

  EXPECT_EQ(navigation.ActivePanel(), c.activeAfter);
  EXPECT_EQ(refused, c.refusal);
  // A refusal must also close the header again.
  if (c.refusal) {
    EXPECT_TRUE(header.Collapsed());
  }
  // Exactly one work panel is enabled, and it is the one shown.
  int enabled = 0;
  for (std::string_view panel : kPanels) {
    const forms::Control& control = application.Get(panel);
    enabled += control.Enabled() ? 1 : 0;
    // A panel shown but disabled, or enabled but hidden, fails here. The count check below then
    // allows only one enabled panel.
    EXPECT_EQ(control.Visible(), control.Enabled()) << panel;
  }
  EXPECT_EQ(enabled, 1);
}

// Each case's name field becomes the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NavigationGate, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<GateCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv8::ui
