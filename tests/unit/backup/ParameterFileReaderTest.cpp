/*
 * Checks ParseParameterFile, the reader for the TOML text that ParameterFileText writes. A good
 * text gives back a ParameterFile equal to the one written. A bad text gives no file, but one
 * FileProblem with its fault, line, key and range. FileProblemText turns that problem into an
 * English or Italian message that begins with the line. Most bad cases are made by Replaced, which
 * edits the first match in the sample text, so their expected line numbers follow from the
 * sample's layout noted above the table.
 */
#include "backup/ParameterFileReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SampleFile.h"
#include "backup/ParameterFileText.h"

namespace kv8::backup {
namespace {

using testing::Row;
using testing::SampleFile;

std::string SampleText() {
  return ParameterFileText(SampleFile(), TextLanguage::Italian, "KV8-Q1-300-AA-T2-N");
}

// The sample's text with the first `from` replaced; the test fails when there is none.
std::string Replaced(std::string_view from, std::string_view to) {
  std::string text = SampleText();
  const size_t at = text.find(from);
  // On a miss the test is marked failed, but the text still comes back unchanged so the caller can
  // go on.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ParameterFileReaderTest, ReadsBackWhatWasWrittenInEitherLanguage) {
  ParameterFile file = SampleFile();
  // The edges of both register widths survive the trip.
  file.parameters.Set(Row("SoftLimitDeltaPos"), INT32_MAX);
  // These are the edges of a two-register value; 65535 and 0 are the edges of a one-register
  // value.
  file.parameters.Set(Row("SoftLimitDeltaNeg"), INT32_MIN);
  file.parameters.Set(Row("PositionWindow"), 65535);
  file.parameters.Set(Row("PositionKi"), 0);
  for (const TextLanguage language : {TextLanguage::Italian, TextLanguage::English}) {
    const std::string text = ParameterFileText(file, language, "KV8-Q1-300-AA-T2-N");
    const FileReading reading = ParseParameterFile(text);
    ASSERT_TRUE(reading.file) << FileProblemText(reading.problem, TextLanguage::English);
    EXPECT_EQ(*reading.file, file);
    // Writing the read file again gives the same text, so the reader keeps every field the writer
    // puts out.
    EXPECT_EQ(ParameterFileText(*reading.file, language, "KV8-Q1-300-AA-T2-N"), text);
  }
}

TEST(ParameterFileReaderTest, TwoBackupsOfTheSameSetDifferOnlyInSaved) {
  ParameterFile later = SampleFile();
  later.drive.saved.minute = 45;
  const std::string first = SampleText();
  const std::string second = ParameterFileText(later, TextLanguage::Italian, "KV8-Q1-300-AA-T2-N");
  // Moving the minute from 20 to 45 changes only the saved timestamp within the whole text.
  EXPECT_EQ(Replaced("T15:20:31", "T15:45:31"), second);
  EXPECT_NE(first, second);
}

TEST(ParameterFileReaderTest, CommentsBlanksAndKeyOrderDoNotMatter) {
  // The tables come in reverse order and the keys are shuffled, with a trailing comment on one
  // line, yet the file read is equal to the sample.
  const std::string text = R"file(format = 1
[parameters]
JogStepLength = 200
CountDirection = 1
WorkSpeed = 1500
JogSpeed = 500
SoftLimitDeltaNeg = 400000
SoftLimitDeltaPos = 500000
Deceleration = 120
Acceleration = 100
PositionKi = 5
PositionKp = 50
MaxFollowingError = 100000
PositionWindowTime = 100
PositionWindow = 10
DistancePerRev = 1000   # edited by hand
[drive]
tool = "0.2.0 (1a2b3c4)"
saved = 2026-12-14T15:20:31
software = "1.5"
hardware = 1
variant = 1
model = 16
)file";
  const FileReading reading = ParseParameterFile(text);
  ASSERT_TRUE(reading.file) << FileProblemText(reading.problem, TextLanguage::English);
  EXPECT_EQ(*reading.file, SampleFile());
}

// The sample text's lines: 2 format, 4 [drive], 5 model, 8 software, 9 saved, 12 [parameters],
// 14 PositionWindow, 16 MaxFollowingError, 23 JogSpeed, 25 CountDirection, 26 the last.
TEST(ParameterFileReaderTest, RefusesABadFileWholeNamingItsLine) {
  struct Case {
    std::string name;
    std::string text;
    FileFault fault;
    int64_t line;
    std::string english;
  };
  // The truncated cases cut this text by find offsets, so their line numbers follow the sample's
  // layout.
  const std::string sample = SampleText();
  // The "JogSpeed = " prefix is 11 characters, so TruncatedMidValue ends just after the equals
  // sign and its blank.
  const Case cases[] = {
      {"NotToml", "KV8 parameters\nJogSpeed: 500\n", FileFault::NotToml, 1, ""},
      {"BinaryFile", std::string("format = 1\n\n[dri\0ve]\n", 20), FileFault::NotText, 3,
       "Line 3: not a text file"},
      {"BytesThatAreNoUtf8", "format = 1\n\n# \xC3\xA8 \xFF\xFE\n", FileFault::NotText, 3,
       "Line 3: not a text file"},
      {"EmptyFile", "", FileFault::MissingKey, 1, "Line 1: key \"format\" is missing"},
      {"TruncatedMidValue", sample.substr(0, sample.find("JogSpeed = ") + 11), FileFault::NotToml,
       23, ""},
      {"TruncatedMidName", sample.substr(0, sample.find("ogSpeed")), FileFault::NotToml, 23, ""},
      {"TruncatedAtALine", sample.substr(0, sample.find("JogSpeed")), FileFault::MissingKey, 12,
       "Line 12: key \"JogSpeed\" is missing"},
      {"TruncatedBeforeParameters", sample.substr(0, sample.find("[parameters]")),
       FileFault::MissingKey, 11, "Line 11: key \"parameters\" is missing"},
      {"NewerFormat", Replaced("format = 1", "format = 2\nfuture = true"), FileFault::NewerFormat,
       2, "Line 2: format 2, from a newer version of the tool: this one reads format 1"},
      {"FormatZero", Replaced("format = 1", "format = 0"), FileFault::OutOfRange, 2,
       "Line 2: \"format\" = 0 does not fit its register (1 … 1)"},
      {"FormatAsText", Replaced("format = 1", "format = \"1\""), FileFault::NotInteger, 2,
       "Line 2: \"format\" must be a whole number"},
      {"NoFormat", Replaced("format = 1", ""), FileFault::MissingKey, 26,
       "Line 26: key \"format\" is missing"},
      {"UnknownParameter", Replaced("JogSpeed = 500", "JogSpeed = 500\nJogSped = 500"),
       FileFault::UnknownKey, 24, "Line 24: unknown key \"JogSped\""},
      {"PresetIsNoFileParameter", Replaced("JogSpeed = 500", "JogSpeed = 500\nPreset = 0"),
       FileFault::UnknownKey, 24, "Line 24: unknown key \"Preset\""},
      {"ReadOnlyValueIsNoFileParameter",
       Replaced("JogSpeed = 500", "JogSpeed = 500\nPositionOffset = 0"), FileFault::UnknownKey, 24,
       "Line 24: unknown key \"PositionOffset\""},
      {"UnknownDriveKey", Replaced("variant = 1", "variant = 1\nserial = 7"), FileFault::UnknownKey,
       7, "Line 7: unknown key \"serial\""},
      {"UnknownTable", sample + "[extra]\nx = 1\n", FileFault::UnknownKey, 27,
       "Line 27: unknown key \"extra\""},
      {"DuplicateParameter", Replaced("JogSpeed = 500", "JogSpeed = 500\nJogSpeed = 600"),
       FileFault::DuplicateKey, 24, "Line 24: key \"JogSpeed\" given twice"},
      {"DuplicateTable", sample + "[drive]\n", FileFault::DuplicateKey, 27,
       "Line 27: key \"drive\" given twice"},
      {"MissingParameter", Replaced("PositionWindow = 10 ", "# PositionWindow = 10 "),
       FileFault::MissingKey, 12, "Line 12: key \"PositionWindow\" is missing"},
      {"MissingDriveKey", Replaced("hardware = 1\n", ""), FileFault::MissingKey, 4,
       "Line 4: key \"hardware\" is missing"},
      {"DriveNotATable", Replaced("[drive]", "drive = 16\n[nodrive]"), FileFault::NotTable, 4,
       "Line 4: \"drive\" must be a table [drive]"},
      {"FloatValue", Replaced("JogSpeed = 500", "JogSpeed = 500.0"), FileFault::NotInteger, 23,
       "Line 23: \"JogSpeed\" must be a whole number"},
      {"QuotedValue", Replaced("JogSpeed = 500", "JogSpeed = \"500\""), FileFault::NotInteger, 23,
       "Line 23: \"JogSpeed\" must be a whole number"},
      {"BooleanValue", Replaced("CountDirection = 1", "CountDirection = true"),
       FileFault::NotInteger, 25, "Line 25: \"CountDirection\" must be a whole number"},
      {"OneRegisterTooLarge", Replaced("PositionWindow = 10 ", "PositionWindow = 65536 "),
       FileFault::OutOfRange, 14,
       "Line 14: \"PositionWindow\" = 65536 does not fit its register (0 … 65535)"},
      {"OneRegisterNegative", Replaced("JogSpeed = 500", "JogSpeed = -1"), FileFault::OutOfRange,
       23, "Line 23: \"JogSpeed\" = -1 does not fit its register (0 … 65535)"},
      {"TwoRegistersTooLarge",
       Replaced("MaxFollowingError = 100000", "MaxFollowingError = 2147483648"),
       FileFault::OutOfRange, 16,
       "Line 16: \"MaxFollowingError\" = 2147483648 does not fit its register (-2147483648 … "
       "2147483647)"},
      {"TwoRegistersTooSmall",
       Replaced("MaxFollowingError = 100000", "MaxFollowingError = -2147483649"),
       FileFault::OutOfRange, 16,
       "Line 16: \"MaxFollowingError\" = -2147483649 does not fit its register (-2147483648 … "
       "2147483647)"},
      {"ModelBeyondAByte", Replaced("model = 16", "model = 256"), FileFault::OutOfRange, 5,
       "Line 5: \"model\" = 256 does not fit its register (0 … 255)"},
      {"SoftwareAsNumber", Replaced("software = \"1.5\"", "software = 1.5"),
       FileFault::NotQuotedText, 8, "Line 8: \"software\" must be a text in quotes"},
      {"SoftwareWithoutMinor", Replaced("software = \"1.5\"", "software = \"1\""),
       FileFault::BadSoftware, 8, "Line 8: \"software\" must be \"major.minor\", like \"1.5\""},
      {"SavedAsText", Replaced("saved = 2026-12-14T15:20:31", "saved = \"yesterday\""),
       FileFault::NotDateTime, 9, "Line 9: \"saved\" must be a date and time"},
      // Of several faults the earliest line is named.
      {"EarliestOfSeveralFaults",
       Replaced("model = 16", "model = -1")
           .replace(sample.find("JogSpeed = 500"), 14, "JogSpeed = 1.5"),
       FileFault::OutOfRange, 5, "Line 5: \"model\" = -1 does not fit its register (0 … 255)"},
  };
  // Cases with no English text, such as the NotToml ones, are checked only for fault, line and the
  // line prefix.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileReading reading = ParseParameterFile(c.text);
    EXPECT_FALSE(reading.file);
    EXPECT_EQ(reading.problem.fault, c.fault);
    EXPECT_EQ(reading.problem.line, c.line);
    const std::string english = FileProblemText(reading.problem, TextLanguage::English);
    if (!c.english.empty()) {
      EXPECT_EQ(english, c.english);
    }
    // Every message in both languages starts with its line number.
    EXPECT_TRUE(english.starts_with("Line " + std::to_string(c.line) + ": ")) << english;
    EXPECT_TRUE(FileProblemText(reading.problem, TextLanguage::Italian)
                    .starts_with("Riga " + std::to_string(c.line) + ": "));
  }
}

TEST(ParameterFileReaderTest, MessagesExistInBothLanguages) {
  const FileProblem problem{.fault = FileFault::OutOfRange,
                            .line = 24,
                            .key = "JogSpeed",
                            .detail = "70000",
                            .minimum = 0,
                            .maximum = 65535};
  EXPECT_EQ(FileProblemText(problem, TextLanguage::Italian),
            "Riga 24: \"JogSpeed\" = 70000 non sta nel registro (0 … 65535)");
  // NotOpened has no line, and its message carries no "Line" prefix.
  EXPECT_EQ(FileProblemText({.fault = FileFault::NotOpened}, TextLanguage::English),
            "the file does not open or is not a regular file");
}

}  // namespace
}  // namespace kv8::backup
