/*
 * Checks Application::Dispatch, which turns a UiEvent into the state changes and handler runs that
 * a user action would cause on a named control. The fixture builds two forms and logs every
 * handler by its control's qualified name. Each test then compares the log with the expected order
 * of focus exits and of key, change, mouse and click handlers. Later tests cover the error box
 * that shows a ConversionError thrown from a handler, dialog answers, window closing and unknown
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Conversion.h"
#include "forms/Errors.h"

namespace kv8::forms {
namespace {

using Log = std::vector<std::string>;

// A small main window and log window with handlers that write down what ran.
class DispatchTest : public ::testing::Test {
 protected:
  // Each Trace call records the control's qualified name, so log entries read like "Form1.Edit1
  // exit".
  DispatchTest() {
    Form& form1 = app.AddForm("Form1");
    for (const char* edit : {"Edit1", "Edit4", "Edit5"}) {
      Control& control = form1.Declare(edit, ControlKind::Edit, "");
      Trace(control);
    }
    form1.Get("Edit5").SetNumbersOnly(true);
    Trace(form1.Declare("ComboBox1", ControlKind::ComboBox, ""));
    form1.Get("ComboBox1").SetItems({"SIM", "COM2"});
    Trace(form1.Declare("CheckBox14", ControlKind::CheckBox, ""));
    Trace(form1.Declare("SpeedButton1", ControlKind::SpeedButton, ""));
    Trace(form1.Declare("Button1", ControlKind::Button, ""));
    for (const char* header : {"CategoryPanel1", "CategoryPanel2"}) {
      Control& control = form1.Declare(header, ControlKind::CategoryPanel, "");
      control.SetCollapsed(true);
      Trace(control);
    }
    Trace(form1.Declare("OpenDialog1", ControlKind::OpenDialog, ""));
    Trace(app.AddForm("Form2").Declare("Memo1", ControlKind::Memo, ""));
    // Clearing drops anything the setup itself logged, so every test starts from an empty log.
    log.clear();
  }

  void Trace(Control& control) {
    const std::string name = control.QualifiedName();
    auto& h = control.handlers;
    h.onClick = [this, name] { log.push_back(name + " click"); };
    h.onMouseDown = [this, name] { log.push_back(name + " down"); };
    h.onMouseUp = [this, name] { log.push_back(name + " up"); };
    h.onExit = [this, name] { log.push_back(name + " exit"); };
    // Text is read when the handler runs, so the log shows the text after the change.
    h.onChange = [this, name, &control] { log.push_back(name + " change " + control.Text()); };
    h.onExpand = [this, name] { log.push_back(name + " expand"); };
    h.onKeyPress = [this, name](char& key) { log.push_back(name + " key " + std::string(1, key)); };
  }

  Control& Get(const char* name) { return app.Get(name); }

  Application app;
  Log log;
};

TEST_F(DispatchTest, LeaveRunsTheExitHandler) {
  // Typing into Edit1 gives it the focus, which the Leave below gives up.
  app.Dispatch(UiEvent::Type("Edit1", "3"));
  log.clear();
  app.Dispatch(UiEvent::Leave("Edit1"));
  EXPECT_EQ(log, (Log{"Form1.Edit1 exit"}));
  log.clear();
  app.Dispatch(UiEvent::Type("Edit4", "1"));  // Edit1 no longer has the focus
  // Typing runs the key handler and then the change handler for each character; no exit appears
  // because Leave already cleared the focus.
  EXPECT_EQ(log, (Log{"Form1.Edit4 key 1", "Form1.Edit4 change 1"}));
}

TEST_F(DispatchTest, FocusMovingToAnotherControlRunsTheExitOfTheOneThatHadIt) {
  app.Dispatch(UiEvent::Type("Edit1", "7"));
  log.clear();

  app.Dispatch(UiEvent::Click("SpeedButton1"));  // a speed button takes no focus
  app.Dispatch(UiEvent::Click("Form2.Memo1"));   // another window keeps this one's focus
  EXPECT_EQ(std::count(log.begin(), log.end(), "Form1.Edit1 exit"), 0);

  log.clear();
  // A key on Edit4 moves the focus first, so Edit1's exit runs before Edit4's key handler; Enter
  // adds no text, so no change handler runs.
  app.Dispatch(UiEvent::Key("Edit4", kEnterKey));
  EXPECT_EQ(log, (Log{"Form1.Edit1 exit", "Form1.Edit4 key \r"}));
  log.clear();
  app.Dispatch(UiEvent::Click("Button1"));
  // The Button takes the focus, so Edit4's exit is the first entry logged for the click.
  EXPECT_EQ(log.front(), "Form1.Edit4 exit");
}

TEST_F(DispatchTest, APlotTakesTheRangeItsViewShowsAsItsTextAndNothingElseRuns) {
  Control& plot = app.AddForm("Form3").Declare("Chart1", ControlKind::Chart, "");
  Trace(plot);
  app.Dispatch(UiEvent::Type("Edit1", "7"));
  log.clear();
  app.Dispatch(UiEvent::Edit("Form3.Chart1", "12.5 72.5"));
  EXPECT_EQ(plot.Text(), "12.5 72.5");
  EXPECT_TRUE(log.empty());
  // Not typed: the focus stays where it was, nothing leaves it.
  EXPECT_EQ(app.Focused(app.MainForm()), &Get("Edit1"));
}

TEST_F(DispatchTest, NumbersOnlyEditRefusesTypedNonDigitsAfterTheKeyHandlerSawThem) {
  // The key handler logs 'a' before the numbers-only rule refuses it, so the text keeps only the
  // digits, "123".
  app.Dispatch(UiEvent::Type("Edit5", "12a3"));
  EXPECT_EQ(Get("Edit5").Text(), "123");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Form1.Edit5 key a"), 1);

  app.Dispatch(UiEvent::Key("Edit5", '-'));
  // A minus sign and Enter are both refused; the Backspace below removes the last digit.
  app.Dispatch(UiEvent::Key("Edit5", kEnterKey));
  EXPECT_EQ(Get("Edit5").Text(), "123");
  app.Dispatch(UiEvent::Key("Edit5", '4'));
  EXPECT_EQ(Get("Edit5").Text(), "1234");
  app.Dispatch(UiEvent::Key("Edit5", kBackspaceKey));
  EXPECT_EQ(Get("Edit5").Text(), "123");
}

TEST_F(DispatchTest, TypingReplacesTheTextOnlyWithACharacterTheFieldAccepts) {
  Get("Edit5").SetText("55");
  // Type replaces the text with what was typed, but only once a character is accepted: "-x" leaves
  // "55", an empty string clears the text, and "-1" replaces "100" in Edit4, which has no
  // numbers-only rule.
  app.Dispatch(UiEvent::Type("Edit5", "-x"));  // nothing accepted: the old text stays
  EXPECT_EQ(Get("Edit5").Text(), "55");
  app.Dispatch(UiEvent::Type("Edit5", ""));  // emptied by the user
  EXPECT_EQ(Get("Edit5").Text(), "");
  Get("Edit4").SetText("100");
  app.Dispatch(UiEvent::Type("Edit4", "-1"));
  EXPECT_EQ(Get("Edit4").Text(), "-1");
}

TEST_F(DispatchTest, KeyHandlerMayChangeOrSwallowTheKey) {
  // The key is passed by reference: the new value is what gets typed, and 0 drops the key, so
  // "aza" gives "bb".
  Get("Edit1").handlers.onKeyPress = [](char& key) {
    if (key == 'a') key = 'b';
    if (key == 'z') key = 0;
  };
  app.Dispatch(UiEvent::Type("Edit1", "aza"));
  EXPECT_EQ(Get("Edit1").Text(), "bb");
}

TEST_F(DispatchTest, ComboSelectionSetsTheTextThenRunsClickThenChange) {
  Get("ComboBox1").handlers.onClick = [this] {
    log.push_back("click sees " + Get("ComboBox1").Text());
  };
  // The selection's text and index are set before the click handler runs, and the change handler
  // then sees the same text.
  ASSERT_TRUE(app.Dispatch(UiEvent::Select("ComboBox1", "COM2")));
  EXPECT_EQ(log, (Log{"click sees COM2", "Form1.ComboBox1 change COM2"}));
  EXPECT_EQ(Get("ComboBox1").ItemIndex(), 1);

  log.clear();
  // An item not in the list makes Dispatch return false with a reason that names it, and no
  // handler runs.
  auto result = app.Dispatch(UiEvent::Select("ComboBox1", "COM9"));
  EXPECT_FALSE(result);
  EXPECT_NE(result.reason.find("COM9"), std::string::npos);
  EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, TypingIntoAComboBoxRunsItsChangeHandlerPerCharacter) {
  app.Dispatch(UiEvent::Type("ComboBox1", "/d"));
  EXPECT_EQ(log, (Log{"Form1.ComboBox1 key /", "Form1.ComboBox1 change /", "Form1.ComboBox1 key d",
                      "Form1.ComboBox1 change /d"}));
  log.clear();
  // Unlike an Edit, a combo box runs no change handler when code sets its text.
  Get("ComboBox1").SetText("SIM");  // from code: no change handler
  EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, UserCheckClicksOnlyWhenTheStateDiffers) {
  // Checking to the state the box already has does nothing; a differing state replays a press, a
  // release and a click.
  app.Dispatch(UiEvent::Check("CheckBox14", false));
  EXPECT_TRUE(log.empty());
  app.Dispatch(UiEvent::Check("CheckBox14", true));
  EXPECT_EQ(log, (Log{"Form1.CheckBox14 down", "Form1.CheckBox14 up", "Form1.CheckBox14 click"}));
  EXPECT_TRUE(Get("CheckBox14").Checked());
  log.clear();
  app.Dispatch(UiEvent::Click("CheckBox14"));
  EXPECT_FALSE(Get("CheckBox14").Checked());
  EXPECT_EQ(log.back(), "Form1.CheckBox14 click");
}

TEST_F(DispatchTest, ReleaseAfterPressClicksASpeedButton) {
  app.Dispatch(UiEvent::MouseDown("SpeedButton1"));
  app.Dispatch(UiEvent::MouseUp("SpeedButton1"));
  // A release with no press before it logs only "up"; a Click event gives the full down, up, click
  // sequence.
  app.Dispatch(UiEvent::MouseUp("SpeedButton1"));  // no press before it: no click
  app.Dispatch(UiEvent::Click("SpeedButton1"));
  app.Dispatch(UiEvent::MouseDown("SpeedButton1"));
  // The release off the button also clears MouseHeld, as the check after the log shows.
  app.Dispatch(UiEvent::MouseUpElsewhere("SpeedButton1"));  // released off the button: no click
  EXPECT_EQ(log,
            (Log{"Form1.SpeedButton1 down", "Form1.SpeedButton1 up", "Form1.SpeedButton1 click",
                 "Form1.SpeedButton1 up", "Form1.SpeedButton1 down", "Form1.SpeedButton1 up",
                 "Form1.SpeedButton1 click", "Form1.SpeedButton1 down", "Form1.SpeedButton1 up"}));
  EXPECT_FALSE(Get("SpeedButton1").MouseHeld());
}

TEST_F(DispatchTest, ExpandingACollapsedHeaderOpensItThenRunsItsHandler) {
  Control& other = Get("CategoryPanel1");
  other.SetCollapsed(false);
  // The handler finds the header already open, then collapses the other header from code, which
  // runs no handler.
  Get("CategoryPanel2").handlers.onExpand = [&] {
    log.push_back(Get("CategoryPanel2").Collapsed() ? "seen collapsed" : "seen open");
    other.SetCollapsed(true);  // collapsing from code runs nothing
  };
  log.clear();

  ASSERT_TRUE(app.Dispatch(UiEvent::Expand("CategoryPanel2")));
  EXPECT_EQ(log, (Log{"seen open"}));
  EXPECT_TRUE(other.Collapsed());

  log.clear();
  // Dispatch returns false when the event changes nothing: an open header, an already collapsed
  // one, or a control that is not a header.
  EXPECT_FALSE(app.Dispatch(UiEvent::Expand("CategoryPanel2")));   // already open
  EXPECT_TRUE(app.Dispatch(UiEvent::Collapse("CategoryPanel2")));  // user collapse: nothing runs
  EXPECT_FALSE(app.Dispatch(UiEvent::Collapse("CategoryPanel2")));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Get("CategoryPanel2").Collapsed());
  EXPECT_FALSE(app.Dispatch(UiEvent::Expand("Edit1")));
}

TEST_F(DispatchTest, ConversionErrorIsShownInTheErrorBoxAndTheLoopGoesOn) {
  int32_t nodeId = 1;
  Get("Edit1").handlers.onKeyPress = [&](char& key) {
    if (key != kEnterKey) return;
    // StrToInt throws on "12x"; Dispatch catches the ConversionError, shows its message in the
    // error box and still returns true, so the push below never runs.
    nodeId = StrToInt(Get("Edit1").Text());
    log.push_back("after conversion");
  };
  app.Dispatch(UiEvent::Type("Edit1", "12x"));
  log.clear();
  EXPECT_TRUE(app.Dispatch(UiEvent::Key("Edit1", kEnterKey)));

  EXPECT_TRUE(app.ErrorBoxShown());
  EXPECT_EQ(app.ErrorBoxText(), "'12x' is not a valid integer value");
  EXPECT_EQ(nodeId, 1);
  EXPECT_TRUE(log.empty()) << "the rest of the handler must not run";

  // Events still dispatch while the error box is shown, so the corrected entry updates nodeId.
  app.Dispatch(UiEvent::Type("Edit1", "300"));
  app.Dispatch(UiEvent::Key("Edit1", kEnterKey));
  EXPECT_EQ(nodeId, 300);

  // Closing succeeds once; with no box left, the second close returns false.
  EXPECT_TRUE(app.Dispatch(UiEvent::ErrorBoxClose()));
  EXPECT_FALSE(app.ErrorBoxShown());
  EXPECT_FALSE(app.Dispatch(UiEvent::ErrorBoxClose()));
}

TEST_F(DispatchTest, ErrorBoxesStackAndTheFeedFollowsTheTopOne) {
  app.Changes().Attach(nullptr);
  app.ShowErrorBox("first");
  // The second box stacks on the first; closing the top one shows the earlier text again.
  app.ShowErrorBox("second");
  EXPECT_EQ(app.ErrorBoxText(), "second");
  app.CloseErrorBox();
  EXPECT_EQ(app.ErrorBoxText(), "first");
  std::string fedText;
  bool fedVisible = false;
  // Within one batch the error box's later Text takes the place of the earlier one, so the last
  // recorded text is "first" and the box is still visible.
  for (const auto& change : app.Changes().Drain()) {
    if (change.control != kErrorBoxName) continue;
    if (change.property == Property::Text) fedText = std::get<std::string>(change.value);
    if (change.property == Property::Visible) fedVisible = std::get<bool>(change.value);
  }
  EXPECT_EQ(fedText, "first");
  EXPECT_TRUE(fedVisible);
}

TEST_F(DispatchTest, DialogAnswersApplyOnlyToAnOpenDialog) {
  // With no dialog open, both answers return false and run nothing.
  EXPECT_FALSE(app.Dispatch(UiEvent::DialogAccept("OpenDialog1", "a.prg")));
  EXPECT_FALSE(app.Dispatch(UiEvent::DialogCancel("OpenDialog1")));
  Get("OpenDialog1").Execute([this](const std::string& path) { log.push_back("open " + path); });
  EXPECT_TRUE(app.Dispatch(UiEvent::DialogAccept("OpenDialog1", "a.prg")));
  EXPECT_EQ(log, (Log{"open a.prg"}));
  // Edit1 is not a dialog, so an answer sent to it returns false.
  EXPECT_FALSE(app.Dispatch(UiEvent::DialogAccept("Edit1", "a.prg")));
}

TEST_F(DispatchTest, ClosingAWindowRunsItsCloseHandlerThenHidesIt) {
  Control& window = Get("Form2");
  // The handler logs whether the window is still visible, which shows that it runs before the
  // window is hidden.
  window.handlers.onClose = [&] { log.push_back(window.Visible() ? "close, visible" : "hidden"); };
  EXPECT_TRUE(app.Dispatch(UiEvent::CloseWindow("Form2")));
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(app.Dispatch(UiEvent::CloseWindow("Form2")));  // not open
  EXPECT_FALSE(app.Dispatch(UiEvent::CloseWindow("Edit1")));
  EXPECT_EQ(log, (Log{"close, visible"}));
}

TEST_F(DispatchTest, AnUnknownNameIsTheCallersFaultNotAnErrorBox) {
  // An unknown name leaves Dispatch as an UnknownControl exception instead of being shown like a
  // ConversionError.
  EXPECT_THROW(app.Dispatch(UiEvent::Click("Button99")), UnknownControl);
  EXPECT_FALSE(app.ErrorBoxShown());
}

}  // namespace
}  // namespace kv8::forms
