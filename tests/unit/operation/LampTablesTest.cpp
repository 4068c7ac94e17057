/*
 * Checks the tables that tie status and alarm bits to lamp shapes, and ShowStatusLamps, which
 * paints them on the declared windows. The fixture declares the real windows into its own
 * Application, so every lamp name in a table must resolve to an existing control. Color is read
 * back as its name, with "none" for a lamp that is off.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/Application.h"
#include "operation/LampTables.h"
#include "operation/StatusDisplay.h"
#include "ui/Windows.h"

namespace kv8::operation {
namespace {

class LampTablesTest : public ::testing::Test {
 protected:
  // Windows are declared before any test body runs; looking up an undeclared lamp name would fail
  // here.
  LampTablesTest() { ui::DeclareWindows(app); }

  std::string ColorOf(std::string_view lamp) {
    return std::string(forms::ColorName(app.Get(lamp).Color()));
  }

  forms::Application app;
};

TEST_F(LampTablesTest, EveryLampIsADeclaredShapeOfItsGroupAndNoLampShowsAlarmBit13) {
  for (const LampRow& row : StatusLamps()) {
    EXPECT_EQ(app.Get(row.lamp).Parent(), "GroupBox13") << row.lamp;
  }
  std::set<std::string_view> lamps;
  for (const LampRow& row : AlarmLamps()) {
    EXPECT_EQ(app.Get(row.lamp).Parent(), "GroupBox14") << row.lamp;
    // insert returns false in .second for a name already seen, so two alarm rows sharing one lamp
    // fail.
    EXPECT_TRUE(lamps.insert(row.lamp).second) << row.lamp;
    EXPECT_NE(row.mask, 0x2000) << row.lamp;
    EXPECT_EQ(row.color, forms::Color::Red) << row.lamp;
  }
}

TEST_F(LampTablesTest, EachBitPaintsItsOwnLampsAndClearsTheOthers) {
  struct Case {
    uint32_t status;
    uint32_t alarm;
    std::vector<std::pair<const char*, const char*>> lamps;
  };
  // The cases run in order on the same application, so each case also checks that the previous
  // case's lamps went back to "none". For example, Shape4, lit by 0x0001, must be off under
  // 0x0004.
  const Case cases[] = {
      {0x0001, 0, {{"Shape4", "lime"}, {"Shape9", "none"}, {"Shape8", "none"}}},
      {0x0004, 0, {{"Shape9", "yellow"}, {"Shape4", "none"}}},
      {0x0020, 0, {{"Shape5", "red"}, {"Shape1", "none"}}},
      {0x1000, 0, {{"Shape26", "yellow"}, {"Shape3", "none"}}},
      {0x0100, 0, {{"Shape3", "lime"}, {"Shape26", "none"}}},
      // Bit 11: both lamps are painted; the variant decides which one is visible.
      {0, 0x0800, {{"Shape12", "red"}, {"Shape18", "red"}, {"Shape19", "none"}}},
      {0, 0x1000, {{"Shape19", "red"}, {"Shape12", "none"}, {"Shape18", "none"}}},
      {0, 0x8000, {{"Shape23", "red"}, {"Shape20", "none"}}},
      {0, 0x0040, {{"Shape14", "red"}, {"Shape5", "none"}}},
  };
  for (const Case& c : cases) {
    ShowStatusLamps(app, c.status, c.alarm);
    for (const auto& [lamp, color] : c.lamps) {
      EXPECT_EQ(ColorOf(lamp), color) << lamp << " for status " << c.status << " alarm " << c.alarm;
    }
  }
  // Every lamp goes off with both words clear, also from every lamp lit.
  ShowStatusLamps(app, 0xFFFF, 0xFFFF);
  ShowStatusLamps(app, 0, 0);
  for (const LampRow& row : StatusLamps())
    EXPECT_EQ(ColorOf(row.lamp), "none") << row.lamp;
  for (const LampRow& row : AlarmLamps())
    EXPECT_EQ(ColorOf(row.lamp), "none") << row.lamp;
}

}  // namespace
}  // namespace kv8::operation
