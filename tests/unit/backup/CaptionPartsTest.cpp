#include "backup/CaptionParts.h"

#include <gtest/gtest.h>

#include "drive/ParameterCaptions.h"

namespace kv8::backup {
namespace {

TEST(CaptionPartsTest, SplitsThePanelsCaptionsIntoCaptionAndUnit) {
  struct Case {
    std::string_view panelText;
    std::string_view caption;
    std::string_view unit;
  };
  const Case cases[] = {
      {"Distanza/giro [imp/giro] :", "Distanza/giro", "imp/giro"},
      {"Velocità di jog [rpm]:", "Velocità di jog", "rpm"},
      // The dot of an abbreviation before the unit stays; dot leaders without one go.
      {"Max err di ins.[imp]:", "Max err di ins.", "imp"},
      {"Kp........................:", "Kp", ""},
      {"Direzione conteggio:", "Direzione conteggio", ""},
      // English captions carry blanks that align them on the panel.
      {"        Work speed [rpm] :", "Work speed", "rpm"},
      {" Acceleration  [rev/s²] :", "Acceleration", "rev/s²"},
      {"      Kp (position loop) :", "Kp (position loop)", ""},
  };
  for (const Case& c : cases) {
    const CaptionParts parts = SplitCaption(c.panelText);
    EXPECT_EQ(parts.caption, c.caption) << c.panelText;
    EXPECT_EQ(parts.unit, c.unit) << c.panelText;
  }
}

TEST(CaptionPartsTest, EveryParameterCaptionGivesACaption) {
  for (const drive::ParameterCaption& caption : drive::kParameterCaptions) {
    EXPECT_FALSE(SplitCaption(caption.italian).caption.empty()) << caption.name;
    EXPECT_FALSE(SplitCaption(caption.english).caption.empty()) << caption.name;
  }
}

}  // namespace
}  // namespace kv8::backup
