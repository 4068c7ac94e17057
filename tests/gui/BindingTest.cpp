#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/Binder.h"
#include "gui/FrontendFixture.h"
#include "gui/views/TextViews.h"
#include "gui/widgets/CategoryHeader.h"
#include "gui/widgets/EntryField.h"
#include "gui/widgets/Lamp.h"

namespace kv8::gui::testing {
namespace {

using forms::UiEvent;

// What the handlers saw, written on the tool thread and read on the GUI thread.
class Journal {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  size_t Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

class BindingTest : public FrontendFixture {
 protected:
  Journal journal;
};

TEST_F(BindingTest, AClickReachesItsHandlerOnTheToolThread) {
  model.Get("Button1").handlers.onClick = [this] { journal.Add("Button1Click"); };
  model.Get("Image23").handlers.onClick = [this] { journal.Add("Image23Click"); };
  BuildAndRun();

  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  QTest::mouseClick(Find<QWidget>("Image23"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 2; }));
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"Button1Click", "Image23Click"}));
  for (std::thread::id thread : journal.Threads()) {
    EXPECT_NE(thread, std::this_thread::get_id()) << "a handler ran on the GUI thread";
  }
}

// What a widget shows as its caption, whatever its kind.
QString ShownText(QObject* object) {
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(object)) return combo->currentText();
  if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
    return widget->windowTitle();
  }
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    // A tab sheet's caption is its tab's.
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(up)) return tabs->tabText(tabs->indexOf(widget));
    }
  }
  return QStringLiteral("<no caption>");
}

TEST_F(BindingTest, ACaptionSetByTheLogicReachesTheWidgetOfEveryKind) {
  BuildAndRun();
  const char* const controls[] = {
      "Form1",     "Label17",        "Button1",   "SpeedButton10", "CheckBox14",
      "GroupBox1", "CategoryPanel3", "TabSheet1", "Edit1",         "ComboBox5",
  };
  loop.Post([this, &controls] {
    for (const char* name : controls)
      model.Get(name).SetCaption(std::string("caption of ") + name);
  });
  for (const char* name : controls) {
    const QString expected = QStringLiteral("caption of ") + QString::fromLatin1(name);
    EXPECT_TRUE(WaitFor([&] { return ShownText(Find(name)) == expected; }))
        << name << " shows \"" << ShownText(Find(name)).toStdString() << "\"";
  }
}

TEST_F(BindingTest, LampsVisibilityEnablingAndLinesFollowTheLogic) {
  BuildAndRun();
  loop.Post([this] {
    model.Get("Shape13").SetColor(forms::Color::Green);
    model.Get("Shape29").SetColor(forms::Color::Red);
    model.Get("Label75").SetVisible(false);
    model.Get("GroupBox1").SetEnabled(false);
    model.Get("Form2.Memo1").AddLine("Tx: 0x01 0x03 ");
    model.Get("Form2.Memo1").AddLine("Rx: 0x01 0x03 ");
  });
  // The GUI thread may take the changes in more than one batch while the task still runs.
  EXPECT_TRUE(WaitFor([&] {
    return Find<Lamp>("Shape13")->LampColor() == forms::Color::Green &&
           Find<Lamp>("Shape29")->LampColor() == forms::Color::Red &&
           Find<QWidget>("Label75")->isHidden() &&
           !Find<QWidget>("ComboBox1")->isEnabled();  // disabled with its group
  }));
  // The memo appends its lines once the rest of their batch is shown.
  EXPECT_TRUE(WaitFor([&] {
    return Find<QPlainTextEdit>("Memo1", "Form2")->toPlainText() ==
           QStringLiteral("Tx: 0x01 0x03 \nRx: 0x01 0x03 ");
  }));
}

// A backlog of many appends' worth reaches the widget run by run with every line in its place;
// lines the model replaced in the same batch never show, and an empty first line stays a line.
TEST_F(BindingTest, ABacklogOfLinesInOneBatchReachesTheMemoInOrder) {
  BuildAndRun();
  constexpr qsizetype kLines = 5 * MemoView::kLinesPerAppend + 7;
  QStringList expected{QString()};
  for (qsizetype i = 1; i < kLines; ++i)
    expected.append(QStringLiteral("Tx: 0x01 %1").arg(i));
  loop.Post([this, expected] {
    forms::Control& memo = model.Get("Form2.Memo1");
    memo.AddLine("replaced");
    memo.ClearLines();
    for (const QString& line : expected)
      memo.AddLine(line.toStdString());
  });
  auto* memo = Find<QPlainTextEdit>("Memo1", "Form2");
  ASSERT_TRUE(WaitFor([&] { return memo->blockCount() == kLines; }))
      << memo->blockCount() << " lines shown";
  EXPECT_EQ(memo->toPlainText(), expected.join(QLatin1Char('\n')));
}

// A batch of several slices: the event loop gets its turn between slices, and what the batch
// changed after its lines still shows once the slices are done.
TEST_F(BindingTest, AFloodOfChangesIsRenderedInSlicesWithTheEventLoopServedBetween) {
  BuildAndRun();
  const qsizetype lines = 3 * static_cast<qsizetype>(Binder::kChangesPerSlice);
  // The whole batch is made while the GUI thread waits here, so it arrives as one.
  OnToolThread(loop, [this, lines] {
    forms::Control& memo = model.Get("Form2.Memo1");
    for (qsizetype i = 0; i < lines; ++i)
      memo.AddLine("Rx: " + std::to_string(i));
    model.Get("Label75").SetCaption("after the lines");
    return 0;
  });
  QString captionBetweenSlices;
  bool served = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        captionBetweenSlices = Find<QLabel>("Label75")->text();
        served = true;
      },
      Qt::QueuedConnection);
  auto* memo = Find<QPlainTextEdit>("Memo1", "Form2");
  ASSERT_TRUE(WaitFor([&] {
    return served && memo->blockCount() == lines &&
           Find<QLabel>("Label75")->text() == "after the lines";
  }));
  EXPECT_NE(captionBetweenSlices, "after the lines");
  EXPECT_EQ(memo->document()->lastBlock().text(), QString("Rx: %1").arg(lines - 1));
}

TEST_F(BindingTest, TypedTextThenEnterReachTheKeyHandlerWithTheTextTyped) {
  model.Get("Edit1").handlers.onKeyPress = [this](char& key) {
    journal.Add(std::to_string(int{key}) + ":" + model.Get("Edit1").Text());
  };
  BuildAndRun();
  auto* edit = Find<QLineEdit>("Edit1");
  ASSERT_TRUE(Activate(frontend->MainWindow()));
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "12");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"13:12"});
}

TEST_F(BindingTest, ADigitsOnlyFieldRefusesOtherCharactersAsThePlatformDoes) {
  BuildAndRun();
  auto* edit = Find<QLineEdit>("Edit5");  // a parameter entry, digits only
  QTest::keyClicks(edit, "4a-2");
  EXPECT_EQ(edit->text(), QStringLiteral("42"));
  EXPECT_TRUE(WaitFor(
      [&] { return OnToolThread(loop, [this] { return model.Get("Edit5").Text(); }) == "42"; }));
}

TEST_F(BindingTest, LeavingAnEditRunsItsExitHandlerAndShowsWhatTheHandlerLeft) {
  // The parameter entries empty themselves when left without Enter.
  model.Get("Edit5").handlers.onExit = [this] {
    journal.Add("Edit5Exit:" + model.Get("Edit5").Text());
    model.Get("Edit5").SetText("");
  };
  BuildAndRun();
  ASSERT_TRUE(Activate(frontend->MainWindow()));
  auto* edit = Find<QLineEdit>("Edit5");
  edit->setFocus();
  QTest::keyClicks(edit, "7");
  Find<QLineEdit>("Edit6")->setFocus();
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"Edit5Exit:7"});
  EXPECT_TRUE(WaitFor([&] { return edit->text().isEmpty(); }));
}

// The GUI never waits for the tool thread: while a handler blocks it, typing shows at once; once
// the thread is free, the model's answer (here: the Enter handler empties the field) wins over
// the echo, whatever arrived in between.
TEST_F(BindingTest, TypingShowsAtOnceWhileTheToolThreadIsBusyAndTheLogicHasTheLastWord) {
  model.Get("Edit1").handlers.onKeyPress = [this](char& key) {
    if (key != forms::kEnterKey) return;
    journal.Add("enter:" + model.Get("Edit1").Text());
    model.Get("Edit1").SetText("");
  };
  BuildAndRun();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  loop.Post([released] { released.wait(); });  // a long transaction

  auto* edit = Find<QLineEdit>("Edit1");
  edit->selectAll();
  QTest::keyClicks(edit, "25");
  EXPECT_EQ(edit->text(), QStringLiteral("25"));  // shown before the tool thread saw anything
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(journal.Size(), 0u);
  release.set_value();

  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"enter:25"});
  EXPECT_TRUE(WaitFor([&] { return edit->text().isEmpty(); }));
  EXPECT_EQ(OnToolThread(loop, [this] { return model.Get("Edit1").Text(); }), "");
}

// A typed value that was never sent must not look like one that was: the mark stays from the
// first typed character until Enter, an empty field or the logic's own text.
TEST_F(BindingTest, TypedTextIsMarkedUnconfirmedUntilEnterEmptyOrTheLogicsText) {
  BuildAndRun();
  ASSERT_TRUE(Activate(frontend->MainWindow()));
  for (const char* name : {"Edit4", "Edit5", "Edit19"}) {  // the target, parameter entries
    SCOPED_TRACE(name);
    auto* edit = Find<EntryField>(name);
    ASSERT_NE(edit, nullptr);
    const auto modelText = [&] {
      return OnToolThread(loop, [this, name] { return model.Get(name).Text(); });
    };
    EXPECT_FALSE(edit->Unconfirmed());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "12");
    EXPECT_TRUE(edit->Unconfirmed());
    EXPECT_TRUE(edit->font().italic());
    // The model has the text now, and it is still not confirmed.
    ASSERT_TRUE(WaitFor([&] { return modelText() == "12"; }));
    QTest::qWait(50);
    EXPECT_TRUE(edit->Unconfirmed());

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->Unconfirmed());
    EXPECT_FALSE(edit->font().italic());

    QTest::keyClick(edit, Qt::Key_3);
    EXPECT_TRUE(edit->Unconfirmed());
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(edit->Unconfirmed());

    QTest::keyClick(edit, Qt::Key_4);
    ASSERT_TRUE(WaitFor([&] { return modelText() == "4"; }));
    loop.Post([this, name] { model.Get(name).SetText("99"); });
    EXPECT_TRUE(WaitFor([&] { return edit->text() == QStringLiteral("99"); }));
    EXPECT_FALSE(edit->Unconfirmed());
    loop.Post([this, name] { model.Get(name).SetText(""); });
    ASSERT_TRUE(WaitFor([&] { return edit->text().isEmpty(); }));
  }
}

TEST_F(BindingTest, ChoosingAComboItemSelectsItInTheModelAndRunsItsChangeHandler) {
  model.Get("ComboBox1").SetItems({"/dev/ttyS0", "/dev/ttyUSB0"});
  model.Get("ComboBox1").SetItemIndex(0);
  model.Get("ComboBox1").handlers.onChange = [this] {
    journal.Add("ComboBox1Change:" + model.Get("ComboBox1").Text());
  };
  BuildAndRun();
  auto* combo = Find<QComboBox>("ComboBox1");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("/dev/ttyS0"));
  combo->setCurrentIndex(1);
  emit combo->activated(1);  // what the list does when the user picks an item
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"ComboBox1Change:/dev/ttyUSB0"});
  EXPECT_EQ(OnToolThread(loop, [this] { return model.Get("ComboBox1").ItemIndex(); }), 1);
}

TEST_F(BindingTest, ACheckBoxClickReachesTheModelAndTheModelMayUndoIt) {
  // The logic refuses the tick at once (as a handler that clears its own box would).
  model.Get("CheckBox14").handlers.onClick = [this] {
    journal.Add(model.Get("CheckBox14").Checked() ? "on" : "off");
    if (model.Get("CheckBox14").Checked()) model.Get("CheckBox14").SetChecked(false);
  };
  BuildAndRun();
  auto* box = Find<QCheckBox>("CheckBox14");
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on the box
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 2; }));
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"on", "off"}));
  EXPECT_TRUE(WaitFor([&] { return !box->isChecked(); }));
}

TEST_F(BindingTest, ClickingACollapsedHeaderExpandsItAndRunsItsExpandHandler) {
  model.Get("CategoryPanel2").handlers.onExpand = [this] { journal.Add("CategoryPanel2Expand"); };
  BuildAndRun();
  auto* header = Find<CategoryHeader>("CategoryPanel2");
  ASSERT_TRUE(header->Collapsed());
  QTest::mouseClick(header, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_FALSE(OnToolThread(loop, [this] { return model.Get("CategoryPanel2").Collapsed(); }));
  EXPECT_TRUE(WaitFor([&] { return !header->Collapsed(); }));

  // Collapsing by the user runs nothing.
  QTest::mouseClick(header, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] {
    return OnToolThread(loop, [this] { return model.Get("CategoryPanel2").Collapsed(); });
  }));
  EXPECT_EQ(journal.Size(), 1u);
}

TEST_F(BindingTest, ClosingTheLogWindowByItsCloseBoxAsksTheLogic) {
  model.Get("Form2").handlers.onClose = [this] { journal.Add("Form2Close"); };
  BuildAndRun();
  loop.Post([this] { model.Get("Form2").SetVisible(true); });
  QWidget* log = frontend->Window("Form2");
  ASSERT_TRUE(WaitFor([&] { return log->isVisible(); }));
  log->close();
  EXPECT_FALSE(log->isVisible());
  ASSERT_TRUE(WaitFor([&] { return journal.Size() == 1; }));
  EXPECT_FALSE(OnToolThread(loop, [this] { return model.Get("Form2").Visible(); }));
  EXPECT_TRUE(frontend->MainWindow().isVisible());
}

TEST_F(BindingTest, OnlyTheWorkPanelTheLogicShowsIsVisible) {
  BuildAndRun();
  const char* const panels[] = {"ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
                                "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware"};
  loop.Post([this, &panels] {
    for (const char* panel : panels)
      model.Get(panel).SetVisible(std::string(panel) == "Parametri");
  });
  auto onlyParameters = [&] {
    for (const char* panel : panels) {
      if (Find<QWidget>(panel)->isVisible() != (std::string(panel) == "Parametri")) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(onlyParameters));
}

}  // namespace
}  // namespace kv8::gui::testing
