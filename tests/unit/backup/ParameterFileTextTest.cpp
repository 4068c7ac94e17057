/*
 * Checks the text that ParameterFileText writes for a set. It covers the fixed header and
 * sections, and Italian or English comments aligned in columns. It checks that preset and
 * read-only values are left out and that extreme values are written in full. It checks that
 * quotes, backslashes and line breaks in texts cannot break the file. It also checks that each
 * parameter of the table has a caption in register order.
 */
#include "backup/ParameterFileText.h"

#include <gtest/gtest.h>

#include "SampleFile.h"
#include "drive/ParameterCaptions.h"

namespace kv8::backup {
namespace {

using testing::Row;
using testing::SampleFile;

TEST(ParameterFileTextTest, WritesTheFixedFormWithItalianComments) {
  // Comments start in a fixed column: "DistancePerRev = 1000" is 21 characters and 11 spaces
  // follow, so the # sits in column 33. Units are padded to the longest unit of the language, then
  // two spaces come before the caption.
  EXPECT_EQ(ParameterFileText(SampleFile(), TextLanguage::Italian, "KV8-Q1-300-AA-T2-N"),
            R"file(# File dei parametri KV8
format = 1

[drive]
model = 16                      # KV8-Q1-300-AA-T2-N
variant = 1
hardware = 1
software = "1.5"
saved = 2026-12-14T15:20:31     # ora locale
tool = "0.2.0 (1a2b3c4)"

[parameters]                    # i nomi della tabella dei parametri, in ordine di registro
DistancePerRev = 1000           # imp/giro  Distanza/giro
PositionWindow = 10             # imp       Toll. di posizione
PositionWindowTime = 100        # ms        Tempo asse in toll.
MaxFollowingError = 100000      # imp       Max err di ins.
PositionKp = 50                 #           Kp
PositionKi = 5                  #           Ki
Acceleration = 100              # giri/s²   Accelerazione
Deceleration = 120              # giri/s²   Decelerazione
SoftLimitDeltaPos = 500000      # imp       Delta spazio pos
SoftLimitDeltaNeg = 400000      # imp       Delta spazio neg
JogSpeed = 500                  # rpm       Velocità di jog
WorkSpeed = 1500                # rpm       Velocità di lavoro
CountDirection = 1              #           Direzione conteggio
JogStepLength = 200             # imp       Ampiezza step jog
)file");
}

TEST(ParameterFileTextTest, EnglishCommentsAlignOnTheLongestEnglishUnit) {
  const std::string text = ParameterFileText(SampleFile(), TextLanguage::English, "");
  EXPECT_TRUE(text.starts_with("# KV8 parameter file\n")) << text;
  // An empty model name leaves the model line without a comment.
  EXPECT_NE(text.find("\nmodel = 16\n"), std::string::npos) << "no model name, no comment";
  EXPECT_NE(text.find("\nsaved = 2026-12-14T15:20:31     # local time\n"), std::string::npos);
  EXPECT_NE(text.find("\nDistancePerRev = 1000           # pulses/rev  Distance/rev\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nJogSpeed = 500                  # rpm         Jog speed\n"),
            std::string::npos)
      << text;
}

TEST(ParameterFileTextTest, HoldsNeitherThePresetNorReadOnlyValues) {
  ParameterFile file = SampleFile();
  // Non-zero values prove these rows are left out, not just skipped for being zero.
  file.parameters.Set(Row("Preset"), 777);
  file.parameters.Set(Row("PositionOffset"), 888);
  const std::string text = ParameterFileText(file, TextLanguage::English, "");
  EXPECT_EQ(text.find("Preset"), std::string::npos);
  EXPECT_EQ(text.find("PositionOffset"), std::string::npos);
  EXPECT_EQ(text.find("777"), std::string::npos);
}

TEST(ParameterFileTextTest, ExtremeValuesAreWrittenInFullAndCommentsStayAligned) {
  ParameterFile file = SampleFile();
  // INT32_MIN is the longest 32-bit value at 11 characters. Its line is 31 characters long, and
  // one space still puts the # in column 33.
  file.parameters.Set(Row("SoftLimitDeltaNeg"), INT32_MIN);
  file.parameters.Set(Row("PositionWindow"), 65535);
  const std::string text = ParameterFileText(file, TextLanguage::Italian, "");
  EXPECT_NE(text.find("\nSoftLimitDeltaNeg = -2147483648 # imp       Delta spazio neg\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nPositionWindow = 65535          # imp"), std::string::npos) << text;
}

TEST(ParameterFileTextTest, QuotesAndLineBreaksInTextsCannotBreakTheFile) {
  ParameterFile file = SampleFile();
  file.drive.tool = "0.2.0 \"dev\" \\ x";
  // The line break in the model name becomes a space, so "format = 9" stays inside a comment and
  // adds no key.
  const std::string text = ParameterFileText(file, TextLanguage::English, "KV8\nformat = 9");
  // Inside the quoted string, each quote and each backslash gets a backslash in front of it.
  EXPECT_NE(text.find("\ntool = \"0.2.0 \\\"dev\\\" \\\\ x\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# KV8 format = 9\n"), std::string::npos) << text;
}

TEST(ParameterFileTextTest, EveryParameterOfTheTableHasItsCaptionInRegisterOrder) {
  // The sizes are compared first, so the index loop stays within both tables.
  ASSERT_EQ(drive::kParameterCaptions.size(), drive::kParameterTable.size());
  for (size_t i = 0; i < drive::kParameterTable.size(); ++i) {
    EXPECT_EQ(drive::kParameterCaptions[i].name, drive::kParameterTable[i].name);
  }
}

}  // namespace
}  // namespace kv8::backup
