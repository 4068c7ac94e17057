/*
 * Tests the caption and message switching done by SetLanguage. The fixture declares every window,
 * takes the main form, and applies Italian before each test body runs. The tests compare Form1
 * captions with the CaptionCatalogue rows and check that a switch to English and back restores
 * every caption. They also pin exact texts and the message strings, and show that an unknown
 * language value is stored but changes nothing else. The last test shows that a switch resets a
 * caption that was edited at run time.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "forms/Application.h"
#include "ui/CaptionCatalogue.h"
#include "ui/Language.h"
#include "ui/Windows.h"

namespace kv8::ui {
namespace {

class LanguageTest : public ::testing::Test {
 protected:
  // This body runs after the member initialisers, so form1 is already declared here. Every test
  // therefore starts in Italian, which MessagesFollowTheLanguage relies on for its first two
  // checks.
  LanguageTest() { SetLanguage(form1, language, kItalian); }

  // Static so that it can initialise form1 in the member list. It works only because app is
  // declared above form1 and so is constructed first.
  static forms::Form& Declared(forms::Application& application) {
    DeclareWindows(application);
    return application.MainForm();
  }

  // Keys are qualified names such as "Form1.Button1", as the round-trip test builds them. Every
  // form is walked, so a switch that changed a caption on another window would show up in a map
  // comparison.
  std::map<std::string, std::string> AllCaptions() {
    std::map<std::string, std::string> captions;
    for (auto& form : app.Forms()) {
      for (const auto& control : form.Controls()) {
        captions[control.QualifiedName()] = control.Caption();
      }
    }
    return captions;
  }

  forms::Application app;
  forms::Form& form1 = Declared(app);
  Language language;
};

// A separate Application is declared here so that its captions are the untouched design values,
// not those written by the fixture's SetLanguage. Each catalogue row must name a distinct control
// that exists on the main form.
TEST_F(LanguageTest, CatalogueNamesEachDeclaredControlOnceAndTheDesignShowsItalian) {
  std::set<std::string_view> seen;
  forms::Application fresh;
  DeclareWindows(fresh);
  for (const auto& row : CaptionCatalogue()) {
    EXPECT_TRUE(seen.insert(row.control).second) << row.control << " catalogued twice";
    const forms::Control* control = fresh.MainForm().Find(row.control);
    // ASSERT ends the test before the null pointer would be dereferenced on the next line.
    ASSERT_NE(control, nullptr) << row.control;
    EXPECT_EQ(control->Caption(), row.italian) << row.control;
  }
}

// The Italian snapshot is taken first and serves both as the baseline for uncatalogued controls
// and as the target after switching back.
TEST_F(LanguageTest, EnglishAndBackRestoresEveryCaptionAndTouchesNoOther) {
  const auto italian = AllCaptions();

  SetLanguage(form1, language, kEnglish);
  EXPECT_EQ(language.UiLanguage, kEnglish);
  const auto english = AllCaptions();
  std::set<std::string> catalogued;
  for (const auto& row : CaptionCatalogue()) {
    const std::string name = "Form1." + std::string(row.control);
    catalogued.insert(name);
    EXPECT_EQ(english.at(name), row.english) << name;
  }
  // Controls missing from the catalogue must keep their Italian caption in English.
  for (const auto& [name, caption] : italian) {
    if (catalogued.contains(name)) continue;
    EXPECT_EQ(english.at(name), caption) << name;
  }

  SetLanguage(form1, language, kItalian);
  // Whole-map equality proves that the switch back restores every caption on every form, not only
  // the catalogued ones.
  EXPECT_EQ(AllCaptions(), italian);
  EXPECT_EQ(form1.Get("CategoryPanel1").Caption(), "Configurazione seriale");
  EXPECT_EQ(form1.Get("Button1").Caption(), "Connetti");
}

struct ExactText {
  const char* control;
  int32_t language;
  const char* text;
};

TEST_F(LanguageTest, TextsAreExactSpacesAndAccentsIncluded) {
  // Leading and trailing spaces are part of each expected text, and the escaped bytes are compared
  // byte for byte.
  const ExactText cases[] = {
      {"CategoryPanel1", kEnglish, "Serial configuration  "},
      {"CategoryPanel2", kItalian, "Modalit\xC3\xA0 operativa"},
      {"CategoryPanel2", kEnglish, "Operative mode    "},
      {"Label14", kEnglish, "Alarm  "},
      {"Label95", kEnglish, "Following error       "},
      {"Label16", kItalian, "Versione sw  :"},
      {"Label85", kEnglish, "current step   : "},
      {"Label48", kItalian, "Accelerazione [giri/s\xC2\xB2] :"},
      {"Label48", kEnglish, " Acceleration  [rev/s\xC2\xB2] :"},
      {"Label40", kEnglish, "        Work speed [rpm] :"},
      {"SpeedButton6", kEnglish, "reset alarm OFF  "},
      {"Label175", kEnglish, "UPGRADE INSTALLATION COMPLETED SUCCESSFULLY"},
  };
  // Each case sets its own language before reading, so the cases need no particular order.
  for (const auto& c : cases) {
    SetLanguage(form1, language, c.language);
    EXPECT_EQ(form1.Get(c.control).Caption(), c.text) << c.control << " in " << c.language;
  }
}

TEST_F(LanguageTest, MessagesFollowTheLanguage) {
  EXPECT_EQ(language.messages.MsgUpgradeAborted, "Aggiornamento flash annullato");
  EXPECT_EQ(language.messages.MsgComOpenError, "Errore apertura COM");
  SetLanguage(form1, language, kEnglish);
  EXPECT_EQ(language.messages.MsgUpgradeAborted, "Upgrade installation aborted");
  EXPECT_EQ(language.messages.MsgCommunicationError, "Communication error");
  EXPECT_EQ(language.messages.MsgFileOpenError, "Error in file open");
  EXPECT_EQ(language.messages.MsgFileOpened, "File open correctly");
  EXPECT_EQ(language.messages.MsgNoFileSelected, "No file selected");
  EXPECT_EQ(language.messages.MsgComOpenError, "Error in open COM");
  SetLanguage(form1, language, kItalian);
  EXPECT_EQ(language.messages.MsgFileOpened, "File aperto correttamente");
  EXPECT_EQ(language.messages.MsgNoFileSelected, "Nessun file selezionato");
}

// For 0, 3 and -1, only UiLanguage changes. Captions and messages stay as English left them.
TEST_F(LanguageTest, AnyOtherValueIsStoredAndChangesNothingElse) {
  SetLanguage(form1, language, kEnglish);
  const auto captions = AllCaptions();
  const LanguageMessages messages = language.messages;
  for (int32_t value : {0, 3, -1}) {
    SetLanguage(form1, language, value);
    EXPECT_EQ(language.UiLanguage, value);
    EXPECT_EQ(AllCaptions(), captions);
    EXPECT_EQ(language.messages.MsgUpgradeAborted, messages.MsgUpgradeAborted);
  }
}

// An " ON" or " OFF" suffix added at run time is dropped on any switch, even Italian to Italian.
TEST_F(LanguageTest, SwitchingPutsBackThePlainEmergencyCaption) {
  form1.Get("SpeedButton5").SetCaption("emergenza ON");
  SetLanguage(form1, language, kItalian);
  EXPECT_EQ(form1.Get("SpeedButton5").Caption(), "emergenza");
  form1.Get("SpeedButton5").SetCaption("emergenza OFF");
  SetLanguage(form1, language, kEnglish);
  EXPECT_EQ(form1.Get("SpeedButton5").Caption(), "emergency");
}

}  // namespace
}  // namespace kv8::ui
