#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "gui/Frontend.h"
#include "gui/GuiTestSupport.h"
#include "gui/ToolFixture.h"
#include "gui/widgets/CategoryHeader.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Navigation.h"
#include "ui/Tool.h"
#include "version/ProgramVersion.h"

namespace kv8::gui::testing {
namespace {

// What the user sees at start and what the first clicks do, through the widgets alone.
using ToolWindowsTest = ToolFixture;

TEST_F(ToolWindowsTest, StartsInItalianOnTheSerialPanelWithTheConventionalPorts) {
  QMainWindow& window = frontend->MainWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("KV8 Service Tool"));
  EXPECT_EQ(window.size(), QSize(1028, 698));
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), QStringLiteral("Connetti"));
  EXPECT_TRUE(Find<QPushButton>("Button3")->isHidden());
  EXPECT_TRUE(Find("ConfigurazioneSeriale")->isVisible());
  for (const char* panel :
       {"ModalitaOperativa", "Parametri", "Monitor_Messaggi", "Test_Interno", "Upgrade_Firmware"}) {
    EXPECT_TRUE(Find(panel)->isHidden()) << panel;
  }
  auto* ports = Find<QComboBox>("ComboBox1");
  ASSERT_EQ(ports->count(), 4);
  EXPECT_EQ(ports->itemText(0), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyS0"));
  EXPECT_TRUE(frontend->Window("Form2")->isHidden());
  // Not the maker's computer: the reserved data are hidden.
  EXPECT_TRUE(Find("GroupBox25")->isHidden());
}

TEST_F(ToolWindowsTest, AFailedConnectHidesTheVersionsWithTheirDot) {
  QWidget* slave = Find("GroupBox2");
  ASSERT_NE(slave, nullptr);
  QLabel* dot = nullptr;
  for (QLabel* label : slave->findChildren<QLabel*>()) {
    if (label->objectName().isEmpty() && label->text() == ".") dot = label;
  }
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->isHidden());
  // No port of this machine opens: the identity goes, the "." with it.
  QTest::mouseClick(Find("Button1"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return Find("Label75")->isHidden() && dot->isHidden(); }));
  EXPECT_TRUE(Find("Label162")->isHidden());
}

TEST_F(ToolWindowsTest, OpeningThePortListRefreshesItAndKeepsTheChoice) {
  auto* ports = Find<QComboBox>("ComboBox1");
  ASSERT_EQ(ports->count(), 4);
  // A simulated drive starts after the tool: its link appears when the list opens again.
  const QString link = empty.filePath("kv8-sim-0");
  QFile file(link);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(ports->count(), 4);
  ports->showPopup();
  EXPECT_TRUE(WaitFor([&] { return ports->count() == 1; }));
  ports->hidePopup();
  EXPECT_EQ(ports->itemText(0), link);
  // The port chosen before stays the text, although the system no longer lists it.
  EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(OnToolThread(tool.loop, [this] { return tool.startUp.portBox.Text(); }), "/dev/ttyS0");
}

TEST_F(ToolWindowsTest, TheFlagsSwitchTheCaptions) {
  QTest::mouseClick(Find("Image23"), Qt::LeftButton);
  // The GUI thread may take the handler's changes in more than one batch.
  EXPECT_TRUE(WaitFor([&] {
    return Find<QPushButton>("Button1")->text() == "Connect " &&
           Find<CategoryHeader>("CategoryPanel1")->text() ==
               QStringLiteral("Serial configuration  ");
  }));
  QTest::mouseClick(Find("Image22"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return Find<QPushButton>("Button1")->text() == "Connetti"; }));
}

TEST_F(ToolWindowsTest, AHeaderWhoseGateFailsChangesNoPanel) {
  // No drive is connected: the operating panel does not open.
  QTest::mouseClick(Find("CategoryPanel2"), Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_TRUE(OnToolThread(tool.loop, [this] { return tool.navigation.ActivePanel(); }) ==
              "ConfigurazioneSeriale");
  EXPECT_TRUE(Find("ConfigurazioneSeriale")->isVisible());
  EXPECT_TRUE(Find("ModalitaOperativa")->isHidden());
}

TEST_F(ToolWindowsTest, OnlyTheHeaderOfTheShownPanelDrawsSelected) {
  auto* serial = Find<CategoryHeader>("CategoryPanel1");
  auto* operating = Find<CategoryHeader>("CategoryPanel2");
  EXPECT_TRUE(WaitFor([&] { return serial->Selected(); }));
  // Refused without a drive: the header folds back, so that the next click expands it again,
  // is not selected, and the serial panel's status line says why.
  QTest::mouseClick(operating, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] {
    return Find<QLabel>("Label260")->text().startsWith(QStringLiteral("Nessun drive collegato"));
  }));
  EXPECT_TRUE(WaitFor([&] { return operating->Collapsed(); }));
  EXPECT_FALSE(operating->Selected());
  EXPECT_TRUE(serial->Selected());
}

TEST_F(ToolWindowsTest, TheFirmwareHeaderOpensItsPanelAndTheOtherHeadersGo) {
  QTest::mouseClick(Find("CategoryPanel6"), Qt::LeftButton);
  const auto otherHeaders = {"CategoryPanel1", "CategoryPanel2", "CategoryPanel3", "CategoryPanel4",
                             "CategoryPanel5"};
  // The GUI thread may take the handler's changes in more than one batch.
  EXPECT_TRUE(WaitFor([&] {
    return Find("Upgrade_Firmware")->isVisible() &&
           std::ranges::all_of(otherHeaders, [&](const char* h) { return Find(h)->isHidden(); });
  }));
  EXPECT_TRUE(Find("ConfigurazioneSeriale")->isHidden());
  for (const char* header : otherHeaders) {
    EXPECT_TRUE(Find(header)->isHidden()) << header;
  }
  EXPECT_FALSE(Find<CategoryHeader>("CategoryPanel6")->Collapsed());
}

TEST_F(ToolWindowsTest, ANodeIdThatIsNoNumberShowsThePlatformsConversionError) {
  auto* node = Find<QLineEdit>("Edit1");
  node->selectAll();
  QTest::keyClicks(node, "abc");
  QTest::keyClick(node, Qt::Key_Return);
  auto* box = qobject_cast<QMessageBox*>(frontend->Find("", "ErrorBox"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(WaitFor([&] { return box->isVisible(); }));
  EXPECT_EQ(box->text(), QStringLiteral("'abc' is not a valid integer value"));
}

// What the "Cancel" button of a Qt file dialog the logic opens reads, without its shortcut mark.
QString CancelOfAFileDialog(ui::Tool& tool, Frontend& frontend) {
  tool.loop.Post([&tool] { tool.application.Get("OpenDialog2").Execute(); });
  QFileDialog* dialog = nullptr;
  if (!WaitFor([&] {
        dialog = qobject_cast<QFileDialog*>(frontend.Find("Form1", "OpenDialog2"));
        return dialog != nullptr && dialog->isVisible();
      })) {
    return {};
  }
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QString text = buttons != nullptr && buttons->button(QDialogButtonBox::Cancel) != nullptr
                     ? buttons->button(QDialogButtonBox::Cancel)->text()
                     : QString();
  dialog->reject();
  WaitFor([&] { return frontend.Find("Form1", "OpenDialog2") != dialog; });
  return text.remove(QLatin1Char('&'));
}

TEST_F(ToolWindowsTest, TheAboutBoxTellsTheVersionTheRevisionQtAndTheLicence) {
  QTest::mouseClick(Find("Button300"), Qt::LeftButton);
  QMessageBox* box = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    box = frontend->MainWindow().findChild<QMessageBox*>(QStringLiteral("AboutBox"));
    return box != nullptr && box->isVisible();
  }));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Informazioni"));
  // The program's version, told apart from the window's caption that looks like one.
  EXPECT_TRUE(box->text().contains(QStringLiteral("Versione del programma: ") +
                                   QString::fromStdString(version::VersionText())));
  EXPECT_TRUE(box->text().contains(QStringLiteral("\"SW_KV8 V. 1.2\" nel pannello seriale")));
  EXPECT_TRUE(box->text().contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
  EXPECT_TRUE(box->text().contains(QStringLiteral("GNU GPL v3 or later")));
  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(WaitFor([&] {
    return frontend->MainWindow().findChild<QMessageBox*>(QStringLiteral("AboutBox")) == nullptr;
  }));
}

TEST_F(ToolWindowsTest, QtsOwnDialogsSpeakTheCaptionLanguage) {
  EXPECT_TRUE(
      WaitFor([&] { return frontend->Window("Form2")->windowTitle() == "Monitor messaggi"; }));
  EXPECT_EQ(CancelOfAFileDialog(tool, *frontend), QStringLiteral("Annulla"));

  QTest::mouseClick(Find("Image23"), Qt::LeftButton);
  EXPECT_TRUE(
      WaitFor([&] { return frontend->Window("Form2")->windowTitle() == "Message monitor"; }));
  EXPECT_EQ(CancelOfAFileDialog(tool, *frontend), QStringLiteral("Cancel"));

  QTest::mouseClick(Find("Image22"), Qt::LeftButton);
  EXPECT_TRUE(
      WaitFor([&] { return frontend->Window("Form2")->windowTitle() == "Monitor messaggi"; }));
  EXPECT_EQ(CancelOfAFileDialog(tool, *frontend), QStringLiteral("Annulla"));
}

// The widest limits a drive can make the parameter panel show are those of the largest
// DistancePerRev its one register holds (the drive flags it, the panel still shows it). In either
// language they are shown whole, and the panel still fits the window, with no scrolling.
TEST_F(ToolWindowsTest, TheWidestParameterLimitsShowWholeWithinTheWindow) {
  constexpr const char* kDependentLimits[] = {"Label131", "Label132", "Label109", "Label133"};
  auto* scroller = frontend->MainWindow().findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  for (const char* flag : {"Image22", "Image23"}) {
    QTest::mouseClick(Find(flag), Qt::LeftButton);
    OnToolThread(tool.loop, [this] {
      tool.parameterState.ParameterMirror[drive::holding::kDistancePerRev] = 0xFFFF;
      tool.parameterPanel.ShowParameterLimits();
      for (std::string_view panel : ui::kWorkPanels)
        tool.application.Get(panel).SetVisible(panel == "Parametri");
      return 0;
    });
    ASSERT_TRUE(WaitFor([&] {
      return Find<QLabel>("Label109")->text() == "-4294901760" && Find("Parametri")->isVisible();
    }));
    QApplication::processEvents();
    for (const char* name : kDependentLimits) {
      auto* limit = Find<QLabel>(name);
      EXPECT_GE(limit->contentsRect().width(),
                limit->fontMetrics().horizontalAdvance(limit->text()))
          << flag << " " << name << " " << limit->text().toStdString();
    }
    EXPECT_LE(scroller->widget()->minimumSizeHint().width(), scroller->viewport()->width()) << flag;
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << flag;
  }
}

// Every parameter the drive flags shows its limits under its field, in either language: each
// hint on one line, never broken between "Max" and its number, and the rows under it stay where
// they were.
void SettleLayouts() {
  for (int round = 0; round < 5; ++round)
    QApplication::processEvents();
}

TEST_F(ToolWindowsTest, FlaggedParameterHintsTakeOneLineAndMoveNoRow) {
  constexpr const char* kHints[] = {"Label305", "Label306", "Label307", "Label308", "Label309",
                                    "Label310", "Label311", "Label312", "Label313", "Label314",
                                    "Label315", "Label316", "Label317", "Label318", "Label319"};
  constexpr const char* kEntries[] = {"Edit5",  "Edit6",  "Edit8",  "Edit7",  "Edit11",
                                      "Edit12", "Edit14", "Edit15", "Edit16", "Edit17",
                                      "Edit18", "Edit19", "Edit20", "Edit3"};
  const auto showFlagged = [this](uint32_t errorWord) {
    OnToolThread(tool.loop, [this, errorWord] {
      tool.parameterState.ParameterMirror[drive::holding::kDistancePerRev] = 0xFFFF;
      tool.parameterPanel.ShowParameterLimits();
      tool.parameterState.ParameterErrorWord = errorWord;
      tool.parameterPanel.PaintParameterErrors();
      for (std::string_view panel : ui::kWorkPanels)
        tool.application.Get(panel).SetVisible(panel == "Parametri");
      return 0;
    });
  };
  for (const char* flag : {"Image22", "Image23"}) {
    QTest::mouseClick(Find(flag), Qt::LeftButton);
    showFlagged(0);
    ASSERT_TRUE(WaitFor([&] { return Find("Parametri")->isVisible(); }));
    // A change of language lays the panel out again over a few rounds of events.
    SettleLayouts();
    std::vector<QPoint> before;
    for (const char* entry : kEntries)
      before.push_back(Find(entry)->mapTo(&frontend->MainWindow(), QPoint()));

    showFlagged(0xFFFFFFFFu);
    ASSERT_TRUE(WaitFor([&] { return Find<QLabel>("Label313")->isVisible(); }));
    SettleLayouts();
    for (size_t i = 0; i < std::size(kEntries); ++i) {
      EXPECT_EQ(Find(kEntries[i])->mapTo(&frontend->MainWindow(), QPoint()), before[i])
          << flag << " " << kEntries[i];
    }
    for (const char* name : kHints) {
      auto* hint = Find<QLabel>(name);
      if (!hint->isVisible()) continue;
      EXPECT_FALSE(hint->text().contains(QStringLiteral("Max ")))
          << flag << " " << name << " " << hint->text().toStdString();
      EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->contentsRect().width())
          << flag << " " << name << " " << hint->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace kv8::gui::testing
