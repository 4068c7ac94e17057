/*
 * Checks how a Form declares controls under parents and derives their showing and usable states
 * from those parents. It also checks how an Application resolves plain and form-qualified names.
 */
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "forms/Errors.h"

namespace kv8::forms {
namespace {

TEST(Form, RefusesARepeatedNameOrAParentNotDeclaredBefore) {
  ChangeFeed feed;
  Form form("Form1", feed);
  form.Declare("GroupBox1", ControlKind::GroupBox, "");
  form.Declare("ComboBox3", ControlKind::ComboBox, "GroupBox1");
  // Duplicate names, including the form's own name, and a parent not yet declared throw
  // DeclarationError and add nothing, so the count stays at 3.
  EXPECT_THROW(form.Declare("ComboBox3", ControlKind::ComboBox, ""), DeclarationError);
  EXPECT_THROW(form.Declare("Form1", ControlKind::Label, ""), DeclarationError);
  EXPECT_THROW(form.Declare("Shape13", ControlKind::Shape, "GroupBox9"), DeclarationError);
  EXPECT_EQ(form.Controls().size(), 3u);
  EXPECT_EQ(form.Get("ComboBox3").Parent(), "GroupBox1");
  // An empty parent puts the control directly under the form.
  EXPECT_EQ(form.Get("GroupBox1").Parent(), "Form1");
}

TEST(Form, ShowingAndUsableFollowEveryParent) {
  ChangeFeed feed;
  Form form("Form1", feed);
  form.Declare("ConfigurazioneSeriale", ControlKind::Panel, "");
  form.Declare("GroupBox1", ControlKind::GroupBox, "ConfigurazioneSeriale");
  Control& combo = form.Declare("ComboBox3", ControlKind::ComboBox, "GroupBox1");
  EXPECT_TRUE(form.Showing(combo));
  EXPECT_TRUE(form.Usable(combo));
  form.Get("GroupBox1").SetEnabled(false);
  form.Get("ConfigurazioneSeriale").SetVisible(false);
  // Disabling GroupBox1 and hiding the panel above it make both answers false for the combo box,
  // though its own Enabled flag stays true.
  EXPECT_FALSE(form.Usable(combo));
  EXPECT_FALSE(form.Showing(combo));
  EXPECT_TRUE(combo.Enabled());
}

TEST(Application, ResolvesNamesAsScenarioFilesWriteThem) {
  Application app;
  app.AddForm("Form1").Declare("Memo1", ControlKind::Memo, "");
  app.AddForm("Form2").Declare("Memo1", ControlKind::Memo, "");

  // Both forms declare Memo1; here the plain name resolves to Form1's, and a form name alone gives
  // that form as a control of kind Form.
  EXPECT_EQ(app.Get("Memo1").FormName(), "Form1");
  EXPECT_EQ(app.Get("Form2.Memo1").FormName(), "Form2");
  EXPECT_EQ(app.Get("Form2").Kind(), ControlKind::Form);
  EXPECT_EQ(app.Get("Form1.Memo1").QualifiedName(), "Form1.Memo1");

  // Each name that cannot be resolved, including an empty one or a form name with nothing after
  // the dot, throws an UnknownControl that carries the name.
  for (const char* unknown : {"Memo2", "Form3.Memo1", "Form2.Label1", "", "Form2."}) {
    try {
      app.Get(unknown);
      ADD_FAILURE() << "resolved " << unknown;
    } catch (const UnknownControl& error) {
      EXPECT_EQ(error.Name(), unknown);
      EXPECT_NE(std::string(error.what()).find("unknown control"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kv8::forms
