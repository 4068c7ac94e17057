/*
 * Tests the windows that DeclareWindows builds from the Form1Design to Form5Design tables. The
 * tests check that names are unique within each window and that control counts match the tables.
 * They also check that each control's parent is a container of a suitable kind. A fixed list of
 * controls must exist with the expected kind and parent. Finally, the combo boxes and a set of
 * other controls must start in their design state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

namespace kv8::ui {
namespace {

using forms::Color;
using forms::ControlKind;
using Items = std::vector<std::string>;

class WindowsTest : public ::testing::Test {
 protected:
  // Each test gets a newly declared application, so changes made in one test do not carry over.
  WindowsTest() { DeclareWindows(app); }

  // Bare names used here resolve to Form1 controls. Controls of other windows are written with
  // their form prefix, as in "Form2.Memo1".
  forms::Control& Get(const std::string& name) { return app.Get(name); }

  forms::Application app;
};

TEST_F(WindowsTest, EveryControlNameIsUniqueWithinItsWindow) {
  // Uniqueness is per window, so the same name may appear in two designs.
  for (auto design : {Form1Design(), Form2Design(), Form3Design(), Form4Design(), Form5Design()}) {
    std::set<std::string_view> names;
    for (const auto& row : design) {
      EXPECT_TRUE(names.insert(row.name).second) << row.name << " declared twice";
    }
  }
  EXPECT_EQ(app.MainForm().Name(), "Form1");
  // The +1 is the form itself, which its Controls list includes; the parent test skips it by its
  // Form kind.
  EXPECT_EQ(app.GetForm("Form1").Controls().size(), Form1Design().size() + 1);
  EXPECT_EQ(app.GetForm("Form2").Controls().size(), Form2Design().size() + 1);
  EXPECT_EQ(app.GetForm("Form3").Controls().size(), Form3Design().size() + 1);
  EXPECT_EQ(app.GetForm("Form4").Controls().size(), Form4Design().size() + 1);
  EXPECT_EQ(app.GetForm("Form5").Controls().size(), Form5Design().size() + 1);
}

// CategoryPanel must sit in a CategoryPanelGroup and TabSheet in a PageControl. Every other kind,
// including groups, page controls and timers, must sit directly in a Form, Panel, GroupBox or
// TabSheet.
TEST_F(WindowsTest, ParentsAreContainersOfTheRightKind) {
  for (auto& form : app.Forms()) {
    for (const auto& control : form.Controls()) {
      if (control.Kind() == ControlKind::Form) continue;
      // The parent is looked up in the control's own form, so a parent in another window would not
      // resolve here.
      const ControlKind parent = form.Get(control.Parent()).Kind();
      switch (control.Kind()) {
        case ControlKind::CategoryPanel:
          EXPECT_EQ(parent, ControlKind::CategoryPanelGroup) << control.Name();
          break;
        case ControlKind::TabSheet:
          EXPECT_EQ(parent, ControlKind::PageControl) << control.Name();
          break;
        default:
          EXPECT_TRUE(parent == ControlKind::Form || parent == ControlKind::Panel ||
                      parent == ControlKind::GroupBox || parent == ControlKind::TabSheet)
              << control.Name() << " in a " << forms::ControlKindName(parent);
      }
    }
  }
}

struct Expected {
  const char* name;
  ControlKind kind;
  const char* parent;
};

// The controls that start-up, connect, the poll cycle and the navigation touch.
TEST_F(WindowsTest, DeclaresTheControlsOfStartConnectPollAndNavigation) {
  // Names prefixed "Form2." are looked up in that window, while Parent is compared as the bare
  // name. Form2.OpenDialog3 is expected to be a SaveDialog despite its name.
  const Expected expected[] = {
      {"CategoryPanelGroup1", ControlKind::CategoryPanelGroup, "Form1"},
      {"CategoryPanel4", ControlKind::CategoryPanel, "CategoryPanelGroup1"},
      {"ConfigurazioneSeriale", ControlKind::Panel, "Form1"},
      {"ModalitaOperativa", ControlKind::Panel, "Form1"},
      {"Parametri", ControlKind::Panel, "Form1"},
      {"Monitor_Messaggi", ControlKind::Panel, "Form1"},
      {"Test_Interno", ControlKind::Panel, "Form1"},
      {"Upgrade_Firmware", ControlKind::Panel, "Form1"},
      {"Timer_200ms", ControlKind::Timer, "Form1"},
      {"Image22", ControlKind::Image, "GroupBox20"},
      {"Image23", ControlKind::Image, "GroupBox20"},
      {"ComboBox1", ControlKind::ComboBox, "GroupBox1"},
      {"Shape13", ControlKind::Shape, "GroupBox1"},
      {"Edit1", ControlKind::Edit, "GroupBox2"},
      {"Shape29", ControlKind::Shape, "GroupBox2"},
      {"Label162", ControlKind::Label, "GroupBox2"},
      {"Button3", ControlKind::Button, "ConfigurazioneSeriale"},
      {"Label101", ControlKind::Label, "ModalitaOperativa"},
      {"GroupBox4", ControlKind::GroupBox, "ModalitaOperativa"},
      {"GroupBox25", ControlKind::GroupBox, "ModalitaOperativa"},
      {"Shape12", ControlKind::Shape, "GroupBox14"},
      {"Shape18", ControlKind::Shape, "GroupBox14"},
      {"Shape19", ControlKind::Shape, "GroupBox14"},
      {"Label80", ControlKind::Label, "GroupBox11"},
      {"Label81", ControlKind::Label, "GroupBox11"},
      {"GroupBox3", ControlKind::GroupBox, "ModalitaOperativa"},
      {"CheckBox16", ControlKind::CheckBox, "GroupBox3"},
      {"Shape22", ControlKind::Shape, "GroupBox5"},
      {"Shape21", ControlKind::Shape, "GroupBox5"},
      {"Label93", ControlKind::Label, "GroupBox5"},
      {"SpeedButton10", ControlKind::SpeedButton, "GroupBox5"},
      {"Label79", ControlKind::Label, "GroupBox16"},
      {"Label98", ControlKind::Label, "GroupBox16"},
      {"Edit20", ControlKind::Edit, "GroupBox15"},
      {"ComboBox8", ControlKind::ComboBox, "GroupBox18"},
      {"GroupBox24", ControlKind::GroupBox, "TabSheet1"},
      {"Label67", ControlKind::Label, "GroupBox8"},
      {"SpeedButton37", ControlKind::SpeedButton, "TabSheet1"},
      {"PageControl1", ControlKind::PageControl, "Parametri"},
      {"TabSheet3", ControlKind::TabSheet, "PageControl2"},
      {"GroupBox6", ControlKind::GroupBox, "TabSheet3"},
      {"GroupBox9", ControlKind::GroupBox, "TabSheet3"},
      {"GroupBox10", ControlKind::GroupBox, "TabSheet3"},
      {"ProgressBar2", ControlKind::ProgressBar, "GroupBox22"},
      {"GroupBox23", ControlKind::GroupBox, "Upgrade_Firmware"},
      {"Memo1", ControlKind::Memo, "Upgrade_Firmware"},
      {"OpenDialog1", ControlKind::OpenDialog, "Form1"},
      {"SaveDialog1", ControlKind::SaveDialog, "Form1"},
      {"OpenDialog2", ControlKind::OpenDialog, "Form1"},
      {"Form2.Memo1", ControlKind::Memo, "Form2"},
      {"Form2.OpenDialog3", ControlKind::SaveDialog, "Form2"},
      {"Form2.Animate1", ControlKind::Animate, "Form2"},
  };
  for (const auto& e : expected) {
    // Find returns null rather than failing, so the ASSERT can report which name is missing.
    const forms::Control* control = app.Find(e.name);
    ASSERT_NE(control, nullptr) << e.name;
    EXPECT_EQ(control->Kind(), e.kind) << e.name;
    EXPECT_EQ(control->Parent(), e.parent) << e.name;
  }
}

struct ComboCase {
  const char* name;
  Items items;
  std::string text;
  int32_t itemIndex;
};

TEST_F(WindowsTest, SerialSettingsStartAtTheirDesignItems) {
  // ComboBox4 index 3 selects "8" in the list 5, 6, 7, 8. Both ComboBox4 and ComboBox5 end with an
  // empty item. ComboBox1 has no items, so its text "COM1" stands alone with index -1.
  const ComboCase cases[] = {
      {"ComboBox3", {"9600", "19200"}, "9600", 0},
      {"ComboBox4", {"5", "6", "7", "8", ""}, "8", 3},
      {"ComboBox5", {"even", "odd", "no", ""}, "even", 0},
      {"ComboBox6", {"1", "2"}, "1", 0},
      {"ComboBox1", {}, "COM1", -1},
      {"ComboBox8", {"0 (CW)", "1 (CCW)"}, "0 (CW)", 0},
  };
  for (const auto& c : cases) {
    forms::Control& combo = Get(c.name);
    EXPECT_EQ(combo.Items(), c.items) << c.name;
    EXPECT_EQ(combo.Text(), c.text) << c.name;
    EXPECT_EQ(combo.ItemIndex(), c.itemIndex) << c.name;
  }
}

TEST_F(WindowsTest, DesignStateOfTheControlsThatMatterAtStart) {
  EXPECT_EQ(Get("Form1").Caption(), "KV8 Service Tool");
  EXPECT_EQ(Get("Form1").Width(), 1028);
  EXPECT_EQ(Get("Form1").Height(), 698);
  EXPECT_FALSE(Get("Form2").Visible());
  EXPECT_EQ(Get("Edit1").Text(), "1");
  EXPECT_EQ(Get("Label163").Caption(), "SW_KV8 V. 1.2");
  for (const char* label : {"Label17", "Label75", "Label162", "Label76"}) {
    EXPECT_EQ(Get(label).Caption(), "-") << label;
  }
  // These lamps start with no colour set.
  for (const char* lamp : {"Shape13", "Shape29", "Shape21", "Shape22"}) {
    EXPECT_EQ(Get(lamp).Color(), Color::None) << lamp;
  }
  // All six headers start collapsed and visible, which NavigationGate asserts before expanding
  // one.
  for (int i = 1; i <= 6; ++i) {
    const auto& header = Get("CategoryPanel" + std::to_string(i));
    EXPECT_TRUE(header.Collapsed()) << header.Name();
    EXPECT_TRUE(header.Visible()) << header.Name();
  }
  // These edits accept digits only, while the next list must accept any text. Edit9 and Edit13 are
  // also disabled at start.
  for (const char* edit :
       {"Edit5", "Edit6", "Edit8", "Edit11", "Edit12", "Edit14", "Edit15", "Edit16", "Edit17",
        "Edit18", "Edit19", "Edit20", "Edit9", "Edit10", "Edit29", "Edit30"}) {
    EXPECT_TRUE(Get(edit).NumbersOnly()) << edit;
  }
  for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit7", "Edit13", "Edit21"}) {
    EXPECT_FALSE(Get(edit).NumbersOnly()) << edit;
  }
  // These controls start hidden, including Form2's Animate1.
  for (const char* hidden :
       {"GroupBox16", "CheckBox11", "Label99", "Label45", "Label100", "GroupBox22", "Label166",
        "Label175", "Label182", "Button6", "Label258", "Form2.Animate1"}) {
    EXPECT_FALSE(Get(hidden).Visible()) << hidden;
  }
  for (const char* disabled : {"Edit13", "Edit9", "CheckBox7", "CheckBox10", "Button2"}) {
    EXPECT_FALSE(Get(disabled).Enabled()) << disabled;
  }
  EXPECT_EQ(Get("SpeedButton6").Hint(), "verificare pulsante emergenza ON");
  // Each button's glyph must equal the one held by the named image control.
  EXPECT_EQ(Get("SpeedButton4").Glyph(), Get("Image1").Glyph());
  EXPECT_EQ(Get("SpeedButton5").Glyph(), Get("Image15").Glyph());
  // The two GroupBox20 images must carry different glyphs.
  EXPECT_NE(Get("Image22").Glyph(), Get("Image23").Glyph());
  EXPECT_EQ(Get("ProgressBar2").Max(), 100);
  EXPECT_EQ(Get("Timer_200ms").Interval(), 200);
  EXPECT_EQ(Get("Form2.SpeedButton22").Caption(), "Start saving ");
  // Firmware files are picked through a ".bin" filter and must already exist.
  EXPECT_EQ(Get("OpenDialog2").Filter(), ".bin|*.bin");
  EXPECT_TRUE(Get("OpenDialog2").FileMustExist());
  EXPECT_TRUE(Get("SaveDialog1").OverwritePrompt());
  EXPECT_EQ(Get("Form2.OpenDialog3").DefaultExt(), ".txt");
}

}  // namespace
}  // namespace kv8::ui
