#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <string>
#include <string_view>

#include "backup/ParameterFile.h"
#include "backup/RestoreRun.h"
#include "drive/ParameterTable.h"
#include "gui/GuiTestSupport.h"
#include "gui/ToolFixture.h"

namespace kv8::gui::testing {
namespace {

const drive::ParameterRow& Row(std::string_view name) {
  return *drive::FindParameterByName(name);
}

// The tool behind its windows, without a drive: the test hands the compare window a drive's set
// and a file of another model on the tool thread, as "Confronta file" would, and watches the
// window through its widgets.
class CompareWindowTest : public ToolFixture {
 protected:
  template <typename W>
  W* Widget(std::string_view name) const {
    return Find<W>(name, "Form4");
  }
};

TEST_F(CompareWindowTest, ShowsTheDifferencesAndAsksBeforeAnotherModelsFileIsWritten) {
  QWidget* window = frontend->Window("Form4");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());

  backup::DriveSet drive{.header = {.model = 16, .variant = 0, .hardware = 1, .software = "1.5"},
                         .modelName = "KV8-Q1-300-AA-T2-N",
                         .values = {}};
  // Every value within its limits, so that only the changes below are marked.
  for (const drive::ParameterRow* row : backup::FileParameters())
    drive.values.Set(*row, row->limits == drive::LimitRule::Fixed ? row->min : 0);
  drive.values.Set(Row("DistancePerRev"), 1000);
  drive.values.Set(Row("JogSpeed"), 300);
  backup::ParameterFile file{.drive = drive.header, .parameters = drive.values};
  file.drive.model = 17;
  file.drive.variant = 1;
  file.parameters.Set(Row("JogSpeed"), 450);
  file.parameters.Set(Row("PositionWindowTime"), 20000);  // beyond its Max of 10000
  tool.loop.Post([this, drive, file] { tool.compareWindow.Show("axis1.toml", file, drive); });
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));

  auto* grid = Widget<QTableWidget>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(WaitFor([&] { return grid->rowCount() > 0; }));
  EXPECT_EQ(static_cast<size_t>(grid->rowCount()), backup::FileParameters().size());
  ASSERT_EQ(grid->columnCount(), 9);
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Drive"));
  int marked = 0;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QString name = grid->item(row, 1)->text();
    const QString marks = grid->item(row, 7)->text();
    if (!marks.isEmpty()) ++marked;
    if (name == QStringLiteral("JogSpeed")) {
      EXPECT_EQ(grid->item(row, 2)->text(), QStringLiteral("300"));
      EXPECT_EQ(grid->item(row, 3)->text(), QStringLiteral("450"));
      EXPECT_EQ(grid->item(row, 6)->text(), QStringLiteral("rpm"));
      EXPECT_EQ(marks, QStringLiteral("diverso"));
    }
    if (name == QStringLiteral("PositionWindowTime")) {
      EXPECT_EQ(grid->item(row, 5)->text(), QStringLiteral("10000"));
      EXPECT_EQ(marks, QStringLiteral("diverso, fuori limiti"));
    }
  }
  EXPECT_EQ(marked, 2);

  // Another model: said at the top, and the restore waits for the technician's confirmation.
  auto* header = Widget<QLabel>("Label2");
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->isVisible());
  EXPECT_TRUE(header->text().contains(QStringLiteral("16")));
  EXPECT_TRUE(header->text().contains(QStringLiteral("17")));
  auto* write = Widget<QPushButton>("Button1");
  auto* confirm = Widget<QCheckBox>("CheckBox1");
  ASSERT_NE(write, nullptr);
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->isVisible());
  EXPECT_FALSE(write->isEnabled());
  confirm->click();
  ASSERT_TRUE(WaitFor([&] { return write->isEnabled(); }));
  confirm->click();
  ASSERT_TRUE(WaitFor([&] { return !write->isEnabled(); }));

  // The window follows the caption language, the grid's titles and marks too.
  tool.loop.Post(forms::UiEvent::Click("Image23"));
  ASSERT_TRUE(WaitFor(
      [&] { return grid->horizontalHeaderItem(0)->text() == QStringLiteral("Parameter"); }));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Parameter comparison"));
}

}  // namespace
}  // namespace kv8::gui::testing
