#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <string_view>

#include "forms/UiEvent.h"
#include "gui/GuiTestSupport.h"
#include "gui/ToolFixture.h"

namespace kv8::gui::testing {
namespace {

// The events window as the technician sees it: opened by "Eventi", the newest event on top, the
// filter by kind, and the texts in the caption language.
class EventWindowTest : public ToolFixture {
 protected:
  template <typename W>
  W* Widget(std::string_view name) const {
    return Find<W>(name, "Form5");
  }
};

TEST_F(EventWindowTest, ShowsTheEventsNewestFirstAndFiltersByKind) {
  QWidget* window = frontend->Window("Form5");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  tool.loop.Post([this] {
    tool.eventLog.Record("link", "lost", "link.lost");
    tool.eventLog.Record("parameter", "JogSpeed", "control:Label24", "300", "700");
    tool.application.Dispatch(forms::UiEvent::Click("Button305"));
  });
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Eventi"));

  auto* grid = Widget<QTableWidget>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(WaitFor([&] { return grid->rowCount() == 2; }));
  ASSERT_EQ(grid->columnCount(), 11);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Evento"));
  EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("JogSpeed"));
  EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Velocità di jog [rpm]"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("300"));
  EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("700"));
  EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Collegamento perso"));

  auto* kinds = Widget<QComboBox>("ComboBox1");
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->currentText(), QStringLiteral("Tutti"));
  const int link = kinds->findText(QStringLiteral("Collegamento"));
  ASSERT_GE(link, 0);
  kinds->setCurrentIndex(link);
  emit kinds->activated(link);  // what the list does when the user picks an item
  ASSERT_TRUE(WaitFor([&] { return grid->rowCount() == 1; }));
  EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("lost"));

  // English: the window's own texts and those of the events already shown.
  tool.loop.Post([this] { tool.Image23Click(); });
  ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QStringLiteral("Events"); }));
  ASSERT_TRUE(WaitFor([&] { return grid->item(0, 3)->text() == QStringLiteral("Link lost"); }));
  EXPECT_EQ(kinds->currentText(), QStringLiteral("Link"));
  auto* exportButton = Widget<QPushButton>("Button1");
  ASSERT_NE(exportButton, nullptr);
  EXPECT_EQ(exportButton->text(), QStringLiteral("Export CSV"));
}

}  // namespace
}  // namespace kv8::gui::testing
