/*
 * Checks how a single Control behaves when code sets it: which setters run handlers, how a combo
 * box keeps its item and text in step, progress clamping, memo lines and default colours by kind.
 * DialogTest adds an open dialog whose onCanClose records the offered path and answers from
 * allowClose. With it, the tests check how Execute, AcceptDialog and CancelDialog run their
 * continuations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Form.h"

namespace kv8::forms {
namespace {

class ControlTest : public ::testing::Test {
 protected:
  ChangeFeed feed;
  Form form{"Form1", feed};
  std::vector<std::string> ran;
};

TEST_F(ControlTest, CheckBoxRunsItsClickHandlerWhenCodeChangesItsState) {
  Control& box = form.Declare("CheckBox14", ControlKind::CheckBox, "");
  // The handler reads Checked, so its log shows that it runs after the new state is stored.
  box.handlers.onClick = [&] { ran.push_back(box.Checked() ? "click on" : "click off"); };

  box.SetChecked(true);
  box.SetChecked(true);  // same state: nothing runs
  box.SetChecked(false);
  box.SetChecked(false);

  EXPECT_EQ(ran, (std::vector<std::string>{"click on", "click off"}));
}

TEST_F(ControlTest, OnlyACheckBoxClicksOnAStateChange) {
  // A SpeedButton stores the checked state, but no click follows.
  Control& button = form.Declare("SpeedButton1", ControlKind::SpeedButton, "");
  button.handlers.onClick = [&] { ran.push_back("click"); };
  button.SetChecked(true);
  EXPECT_TRUE(ran.empty());
}

TEST_F(ControlTest, ExpandingFromCodeRunsTheHandlerAfterTheHeaderOpenedCollapsingRunsNothing) {
  Control& header = form.Declare("CategoryPanel2", ControlKind::CategoryPanel, "");
  // The header is collapsed before the handler is attached; collapsing runs nothing anyway, as the
  // last call below shows.
  header.SetCollapsed(true);
  header.handlers.onExpand = [&] {
    ran.push_back(header.Collapsed() ? "expand seen collapsed" : "expand seen open");
  };

  header.SetCollapsed(false);
  header.SetCollapsed(false);  // already open
  header.SetCollapsed(true);

  EXPECT_EQ(ran, (std::vector<std::string>{"expand seen open"}));
  EXPECT_TRUE(header.Collapsed());
}

TEST_F(ControlTest, ComboBoxTextSelectsTheMatchingItemAndSelectionSetsTheText) {
  Control& combo = form.Declare("ComboBox5", ControlKind::ComboBox, "");
  combo.SetItems({"even", "odd", "no", ""});
  // SetText looks the text up in the list: "odd" is item 1, and "other" matches none, which gives
  // -1.
  combo.SetText("odd");
  EXPECT_EQ(combo.ItemIndex(), 1);
  combo.SetText("other");
  EXPECT_EQ(combo.ItemIndex(), -1);
  // Item 2 is "no", so selecting it makes that the text; index 9 is past the four items.
  combo.SetItemIndex(2);
  EXPECT_EQ(combo.Text(), "no");
  combo.SetItemIndex(9);  // outside the list: nothing selected, text emptied
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
}

TEST_F(ControlTest, ReplacingTheListEmptiesSelectionAndText) {
  Control& combo = form.Declare("ComboBox1", ControlKind::ComboBox, "");
  combo.SetItems({"COM1", "COM2"});
  combo.SetItemIndex(1);
  // Replacing the items resets the index to -1 and empties the text; AddItem then appends after
  // the new list.
  combo.SetItems({"SIM"});
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.AddItem("SIM2");
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"SIM", "SIM2"}));
}

TEST_F(ControlTest, EditRunsItsChangeHandlerForChangesFromCodeOnly) {
  Control& edit = form.Declare("Edit5", ControlKind::Edit, "");
  int changes = 0;
  edit.handlers.onChange = [&] { ++changes; };
  edit.SetText("12");
  edit.SetText("12");
  // "12", then "12" again, then "": the repeat changes nothing, so the handler runs twice.
  edit.SetText("");
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlTest, ProgressBarKeepsItsPositionInItsRange) {
  Control& bar = form.Declare("ProgressBar2", ControlKind::ProgressBar, "");
  bar.SetRange(0, 100);
  bar.SetPosition(66);
  EXPECT_EQ(bar.Position(), 66);
  // 250 clamps to the top of the 0..100 range and -3 to the bottom.
  bar.SetPosition(250);
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(-3);
  EXPECT_EQ(bar.Position(), 0);
}

TEST_F(ControlTest, MemoLinesAddClearAndReadBack) {
  Control& memo = form.Declare("Memo1", ControlKind::Memo, "");
  memo.AddLine("Tx: 0x01 ");
  memo.AddLine(" ");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"Tx: 0x01 ", " "}));
  // Get on LineAdded answers the last line added, here the lone space.
  EXPECT_EQ(std::get<std::string>(memo.Get(Property::LineAdded)), " ");
  memo.ClearLines();
  EXPECT_TRUE(memo.Lines().empty());
}

TEST_F(ControlTest, DefaultColoursFollowTheKind) {
  EXPECT_EQ(form.Declare("Shape13", ControlKind::Shape, "").Color(), Color::None);
  EXPECT_EQ(form.Declare("Edit1", ControlKind::Edit, "").Color(), Color::Window);
  EXPECT_EQ(form.Declare("Label205", ControlKind::Label, "").Color(), Color::BtnFace);
}

class DialogTest : public ControlTest {
 protected:
  // form belongs to the ControlTest base, which is built before this member, so the dialog can be
  // declared in the initialiser list.
  DialogTest() : dialog(form.Declare("OpenDialog1", ControlKind::OpenDialog, "")) {
    // The handler sees FileName already set to the path being offered, and its canClose answer
    // decides whether the dialog closes.
    dialog.handlers.onCanClose = [this](bool& canClose) {
      ran.push_back("can close " + dialog.FileName());
      canClose = allowClose;
    };
  }

  bool Execute() {
    return dialog.Execute([this](const std::string& path) { ran.push_back("accepted " + path); },
                          [this] { ran.push_back("cancelled"); });
  }

  Control& dialog;
  bool allowClose = true;
};

TEST_F(DialogTest, AcceptanceStoresThePathRunsCanCloseThenTheContinuation) {
  ASSERT_TRUE(Execute());
  EXPECT_TRUE(dialog.DialogOpen());
  EXPECT_FALSE(Execute());  // already open: nothing changes

  EXPECT_TRUE(dialog.AcceptDialog("prog/a.prg"));
  EXPECT_FALSE(dialog.DialogOpen());
  // onCanClose ran before the accept continuation, and the dialog is closed by the time
  // AcceptDialog returns.
  EXPECT_EQ(ran, (std::vector<std::string>{"can close prog/a.prg", "accepted prog/a.prg"}));
  EXPECT_FALSE(dialog.AcceptDialog("again"));  // closed: no answer applies
}

TEST_F(DialogTest, CanCloseRefusingKeepsTheDialogOpen) {
  allowClose = false;
  ASSERT_TRUE(Execute());
  // AcceptDialog still returns true because the answer applied, although the refusal keeps the
  // dialog open and the continuation does not run.
  EXPECT_TRUE(dialog.AcceptDialog("x.prg"));
  EXPECT_TRUE(dialog.DialogOpen());
  EXPECT_EQ(ran, (std::vector<std::string>{"can close x.prg"}));
}

TEST_F(DialogTest, CancelRunsOnlyTheCancelContinuation) {
  ASSERT_TRUE(Execute());
  // Cancelling skips onCanClose and runs only the cancel continuation; a second cancel finds the
  // dialog closed and returns false.
  EXPECT_TRUE(dialog.CancelDialog());
  EXPECT_FALSE(dialog.DialogOpen());
  EXPECT_EQ(ran, (std::vector<std::string>{"cancelled"}));
  EXPECT_FALSE(dialog.CancelDialog());
}

}  // namespace
}  // namespace kv8::forms
