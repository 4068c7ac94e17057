/*
 * Runs whole scenarios through ScenarioRunner::RunText and checks the result it returns. A failing
 * scenario must stop at its first failing line and report that line's number and message; a
 * passing one must report passed. The failure and pass cases are tables fed to parameterized
 * suites, and each instance takes its case's name. Separate tests cover a scenario file that
 * cannot be read and the trace the runner writes to a stream given to its constructor.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenario/ScenarioRunner.h"

namespace kv8::scenario {
namespace {

// One scenario that must fail: its text, the line where it must stop, and the message that line
// must give.
struct FailureCase {
  const char* name;
  const char* text;
  int line;
  // A message can run to several words, such as "expected tx 01 03 00 10 00 02 C5 CE, got 01 04 00
  // 10 00 02 70 0E", so it is compared as a whole unless messageIsPrefix is set.
  const char* message;
  bool messageIsPrefix = false;  // the rest names a temporary path
};

// Each scenario stops at the line given, with a message that says what was expected and found.
const FailureCase kFailures[] = {
    {"WrongCaption", "start\nexpect Button1.caption = \"Connect \"\n", 2,
     "expected Button1.caption = \"Connect \", got \"Connetti\""},
    {"CaptionNotExpectedToMatch", "start\nexpect Label17.caption != \"-\"\n", 2,
     "expected Label17.caption != \"-\", got \"-\""},
    // FC 03 where the connect sends FC 04; crc appends the CRC of the bytes before it.
    {"WrongFrame", "start\nclick Button1\nexpect tx 01 03 00 10 00 02 crc\n", 3,
     "expected tx 01 03 00 10 00 02 C5 CE, got 01 04 00 10 00 02 70 0E"},
    {"FrameWhereNoneExpected", "start\nexpect none\nclick Button1\nexpect none\n", 4,
     "expected no frame, got 01 04 00 10 00 02 70 0E"},
    {"NoFrameAtAll", "start\ntick 3\nexpect tx 01 04 00 10 00 02 crc\n", 3,
     "expected tx 01 04 00 10 00 02 70 0E, got no frame"},
    {"ClearedFramesAreGone", "start\nclick Button1\nclear tx\nexpect tx 01 04 00 10 00 02 crc\n", 4,
     "expected tx 01 04 00 10 00 02 70 0E, got no frame"},
    {"BadHexByte", "start\nexpect tx 01 0G\n", 2, "not a hexadecimal byte: 0G"},
    {"UnknownControlClicked", "start\nclick Button99\n", 2, "unknown control \"Button99\""},
    {"UnknownControlChecked", "start\nexpect Form2.Button1.caption = \"x\"\n", 2,
     "unknown control \"Form2.Button1\""},
    {"UnknownCommand", "start\nfrobnicate Button1\n", 2, "unknown command frobnicate"},
    {"QuotedCommand", "start\n\"click\" Button1\n", 2, "unknown command click"},
    {"UnknownProperty", "start\nexpect Label17.colour = red\n", 2, "unknown property colour"},
    {"UnknownColour", "start\nexpect Shape13.color = purple\n", 2, "unknown colour purple"},
    {"NotABoolean", "start\nexpect Form1.visible = yes\n", 2, "expected true or false, got yes"},
    {"ItemsDiffer", "start\nexpect ComboBox3.items = \"9600\"\n", 2,
     "expected ComboBox3.items = \"9600\", got \"9600\" \"19200\""},
    {"MemoLineMissing", "start\nexpect Memo1.line[-1] = \"x\"\n", 2,
     "expected Memo1.line[-1] = \"x\", got no line -1 (0 lines)"},
    {"MemoLineCount", "start\nexpect Form2.Memo1.lines = 1\n", 2,
     "expected Form2.Memo1.lines = 1, got 0"},
    {"ExpandOfExpandedHeader", "start\nexpand CategoryPanel1\nexpand CategoryPanel1\n", 3,
     "Form1.CategoryPanel1: the header is already expanded"},
    {"CollapseOfCollapsedHeader", "start\ncollapse CategoryPanel6\n", 2,
     "Form1.CategoryPanel6: the header is already collapsed"},
    {"ItemNotInList", "start\nselect ComboBox3 \"4800\"\n", 2, "Form1.ComboBox3: no item \"4800\""},
    {"CheckOfAButton", "start\ncheck Button1 on\n", 2, "Form1.Button1: not a check box"},
    {"TypeIntoAButton", "start\ntype Button1 \"x\"\n", 2,
     "Form1.Button1: not an edit or combo box"},
    {"KeyIsOneCharacter", "start\nkey Edit1 \"ab\"\n", 2,
     "a key is enter or one character in quotes"},
    {"OnOrOff", "start\ncheck CheckBox3 yes\n", 2, "expected on or off, got yes"},
    {"WrongState", "start\nexpect state ControlWord = 5\n", 2,
     "expected state ControlWord = 5, got 4"},
    {"WrongPanel", "start\nexpect state ActivePanel = \"Parametri\"\n", 2,
     "expected state ActivePanel = \"Parametri\", got \"ConfigurazioneSeriale\""},
    {"UnknownState", "start\nexpect state Nope = 1\n", 2, "unknown state Nope"},
    {"TimeTooEarly", "start\ntick\nexpect time >= 201\n", 3, "expected time >= 201, got 200"},
    {"TimeTooLate", "start\nwait 450\nexpect time <= 449\n", 3, "expected time <= 449, got 450"},
    {"TimeExactly", "start\ntick 2\nexpect time 200\n", 3, "expected time = 200, got 400"},
    // The message names the file in the scenario's folder, whose path the system chooses.
    {"MissingFile", "start\nexpect file \"nothing.txt\" size 0\n", 2, "no file \"", true},
    {"FileBytesDiffer", "file \"a.bin\" hex \"01 02\"\nexpect file \"a.bin\" hex \"01 03\"\n", 2,
     "expected file hex 01 03, got 01 02"},
    {"FileLineDiffers", "file \"t.txt\" hex \"61 0A 62\"\nexpect file \"t.txt\" line 0 \"b\"\n", 2,
     "expected file line 0 \"b\", got \"a\""},
    {"FileLineMissing", "file \"t.txt\" hex \"61\"\nexpect file \"t.txt\" line 3 \"a\"\n", 2,
     "expected file line 3 \"a\", got 1 lines"},
    {"DriveRegisterDiffers", "drive holding 13 1500\nexpect drive holding 13 = 1400\n", 2,
     "expected drive holding 13 = 1400, got 1500"},
    {"AcceptOfAClosedDialog", "start\ndialog OpenDialog1 accept \"a.prg\"\n", 2,
     "Form1.OpenDialog1: the dialog is not open"},
    {"CancelOfAClosedDialog", "start\ndialog OpenDialog2 cancel\n", 2,
     "Form1.OpenDialog2: the dialog is not open"},
    {"DialogAnswerWord", "start\ndialog SaveDialog1 ok\n", 2, "expected accept or cancel, got ok"},
    {"DialogNotOpen", "start\nexpect dialog SaveDialog1\n", 2,
     "expected dialog SaveDialog1 open, got it closed"},
    {"NoErrorBoxToClose", "start\nerrorbox close\n", 2, "no error box is shown"},
    {"ErrorBoxExpected", "start\nexpect errorbox \"x\"\n", 2,
     "expected errorbox \"x\", got no error box"},
    {"ErrorBoxShown", "start\ntype Edit1 \"x\"\nclick Button1\nexpect no errorbox\n", 4,
     "expected no error box, got \"'x' is not a valid integer value\""},
    {"UserBeforeStart", "click Button1\n", 1, "the tool has not been started (start)"},
    {"CheckBeforeStart", "expect Button1.visible = true\n", 1,
     "the tool has not been started (start)"},
    {"HostAfterStart", "start\nhost \"KV8R-1\"\n", 2, "host must come before start"},
    {"PortsAfterStart", "start\nports none\n", 2, "ports must come before start"},
    {"SecondStart", "start\nstart\n", 2, "start must come before start"},
    {"UnknownSetting", "setting Colour \"red\"\n", 1, "unknown setting Colour"},
    {"UnknownFault", "drive fault wobble\n", 1, "unknown fault wobble"},
    {"ExceptionWithoutCode", "drive fault exception count 2\n", 1, "missing exception code"},
    {"DelayWithoutTime", "drive fault delay\n", 1, "missing delay in ms"},
    {"UnknownDriveSetting", "drive speed 5\n", 1, "unknown drive setting speed"},
    {"UnknownLineSetting", "port refuse flow\n", 1, "unknown line setting flow"},
    {"NotANumber", "start\ntick many\n", 2, "not a number: many"},
    {"QuotedNumber", "drive node \"3\"\n", 1, "not a number: 3"},
    {"StringNotClosed", "start\ntype Edit1 \"open\n", 2, "string not closed"},
    // The run stops at its first failing line: the unknown command after it is never reached.
    {"StopsAtFirstFailure", "start\nexpect Button1.caption = \"x\"\nfrobnicate\n", 2,
     "expected Button1.caption = \"x\", got \"Connetti\""},
};

// Each instance receives one kFailures entry through GetParam.
class ScenarioRunnerFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ScenarioRunnerFailure, StopsAtTheLineWithItsMessage) {
  const FailureCase& c = GetParam();
  // A new runner for each case, so nothing carries over from one scenario to the next.
  const ScenarioResult result = ScenarioRunner().RunText(c.text);
  EXPECT_FALSE(result.passed);
  // The line number counts every line of the text, comments and blanks included, as the lexer
  // numbers them.
  EXPECT_EQ(result.line, c.line);
  if (c.messageIsPrefix) {
    // rfind with position 0 can only match at the start, so this is 0 exactly when the message
    // begins with the expected text. For MissingFile, that is "no file \"" followed by a path the
    // system chooses.
    EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
  } else {
    // Every other case must match exactly, so a different quote or space in a message fails the
    // case.
    EXPECT_EQ(result.message, c.message);
  }
}

// The name generator turns each case's name into the test's name, such as
// Cases/ScenarioRunnerFailure.WrongFrame/…; gtest requires these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScenarioRunnerFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

// One scenario that must hold from its first line to its last.
struct PassCase {
  const char* name;
  const char* text;
};

// Scenarios that hold, together using every command of the format.
const PassCase kPasses[] = {
    {"EmptyScenario", "# nothing but a comment\n\n"},
    {"BeforeStartAndTheDriveIdentity",
     "host \"KV8R-1\"\n"
     "ports \"b\" \"SIM\" \"A\"\n"
     "setting ReservedComputerPrefix \"KV8R\"\n"
     "setting BootEntryWord 0x424F\n"
     "drive node 3\n"
     "drive model 18\n"
     "drive hw 2\n"
     "drive sw 0x0203\n"
     "drive holding 13 1500\n"
     "drive input 3 7\n"
     "drive pin input 16 0x0309\n"
     "start\n"
     "expect state ReservedAccess = true\n"
     "expect ComboBox1.items = \"A\" \"b\" \"SIM\"\n"
     "select ComboBox1 \"SIM\"\n"
     "type Edit1 \"3\"\n"
     "click Button1\n"
     "expect tx 03 04 00 10 00 02 crc\n"
     "clear tx\n"
     "expect Label17.caption = \"2\"\n"
     "expect Label75.caption = \"3\"\n"
     "expect Label162.caption = \"9\"\n"
     "expect state DriveVariant = 2\n"
     "expect drive holding 13 = 1500\n"
     "expect drive input 3 = 7\n"
     "drive unpin input 16\n"
     "expect drive input 16 = 0x0203\n"
     "drive pin holding 20 5\n"
     "drive unpin holding 20\n"},
    {"FaultsAndTheBootLoader",
     "start\n"
     "drive fault short count 1\n"
     "click Button1\n"
     "expect Shape29.color = red\n"
     "click Button3\n"
     "drive fault delay 400 count 1\n"
     "click Button1\n"
     "expect Shape29.color = red\n"
     "click Button3\n"
     // The late reply arrives at the closed port and is lost.
     "wait 500\n"
     "drive boot ack none\n"
     "drive boot on\n"
     "click Button1\n"
     "expect Shape29.color = red\n"
     "click Button3\n"
     "drive boot off\n"
     "drive boot ack \"$\"\n"
     "click Button1\n"
     "expect Shape29.color = green\n"},
    {"UserCommandsAndProperties",
     "start\n"
     "expect Image23.glyph = \"FlagUnitedKingdom\"\n"
     "expect SpeedButton6.hint = \"verificare pulsante emergenza ON\"\n"
     "expect ProgressBar2.position = 0\n"
     "expect Memo1.lines = 0\n"
     "wait 450\n"
     "expect time 450\n"
     "expect time >= 450\n"
     "expect time <= 450\n"
     "key Edit1 \"2\"\n"
     "expect Edit1.text = \"12\"\n"
     "leave Edit1\n"
     "type Edit1 \"1\"\n"
     "click Button1\n"
     "expand CategoryPanel2\n"
     "press SpeedButton10\n"
     "release SpeedButton10\n"
     "expect state Transmitted = 0\n"
     "expect state Errors = 0\n"
     "check CheckBox3 on\n"
     "expect CheckBox3.checked = true\n"
     "check CheckBox3 on\n"
     "expect CheckBox3.checked = true\n"
     "check CheckBox3 off\n"
     "expect CheckBox3.checked = false\n"
     "expand CategoryPanel4\n"
     "expect Form2.visible = true\n"
     "close Form2\n"
     "expect state LogWindowOpen = false\n"},
    {"Files",
     "file \"prog/a.bin\" hex \"01 0x02 FF\"\n"
     "expect file \"prog/a.bin\" hex \"01 02 ff\"\n"
     "expect file \"prog/a.bin\" size 3\n"
     "file \"t.txt\" hex \"61 0D 0A 62\"\n"
     "expect file \"t.txt\" line 0 \"a\"\n"
     "expect file \"t.txt\" line -1 \"b\"\n"},
    {"ErrorBox",
     "start\n"
     "type Edit1 \"x\"\n"
     "key Edit1 enter\n"
     "expect errorbox \"'x' is not a valid integer value\"\n"
     "errorbox close\n"
     "expect no errorbox\n"},
};

class ScenarioRunnerPass : public testing::TestWithParam<PassCase> {};

// A failure prints the line and message the runner reported, so a broken pass case shows where it
// stopped.
TEST_P(ScenarioRunnerPass, Holds) {
  const ScenarioResult result = ScenarioRunner().RunText(GetParam().text);
  EXPECT_TRUE(result.passed) << result.line << ": " << result.message;
}

// Named the same way as the failure suite, so names must be unique here too.
INSTANTIATE_TEST_SUITE_P(Cases, ScenarioRunnerPass, testing::ValuesIn(kPasses),
                         [](const testing::TestParamInfo<PassCase>& info) {
                           return std::string(info.param.name);
                         });

// A file that cannot be read gives a failed result with a fixed message, before any line is run.
TEST(ScenarioRunner, MissingScenarioFileFails) {
  const ScenarioResult result = ScenarioRunner().RunFile("/nonexistent/kv8/none.scn");
  EXPECT_FALSE(result.passed);
  EXPECT_EQ(result.message, "cannot read the file");
}

// A stream passed to the constructor receives a time-stamped trace of the run, and tracing must
// not change whether the run passes.
TEST(ScenarioRunner, TraceShowsEventsTicksAndFramesInTime) {
  std::ostringstream trace;
  const ScenarioResult result = ScenarioRunner(&trace).RunText(
      "start\ntick\nclick Button1\nkey Edit1 enter\ncheck CheckBox3 on\ntype Edit1 \"x\"\n"
      "key Edit1 enter\n");
  ASSERT_TRUE(result.passed) << result.message;
  const std::string text = trace.str();
  // Times print in milliseconds with three decimals; after start, the first tick lands at 200 ms
  // and names its timer handler.
  EXPECT_NE(text.find("200.000 ms  tick (Timer_200msTimer)"), std::string::npos) << text;
  // The click happens at the time the tick left, 200 ms, because user events take no time of their
  // own.
  EXPECT_NE(text.find("200.000 ms  click Button1"), std::string::npos) << text;
  // Eight bytes at 9600 baud 8E1 take 9.16 ms on the wire.
  EXPECT_NE(text.find("209.160 ms  tx 01 04 00 10 00 02 70 0E"), std::string::npos) << text;
  // The drive's reply is matched by its bytes alone, without its time.
  EXPECT_NE(text.find("rx 01 04 04 01 05 10 01 26 79"), std::string::npos) << text;
  // The key press is traced even though it changes no frame.
  EXPECT_NE(text.find("key Edit1 enter"), std::string::npos) << text;
  // Every handler run, by the name of its control and event, the nested ones included.
  EXPECT_NE(text.find("200.000 ms  handler Button1Click"), std::string::npos) << text;
  // A handler run by a key press is traced under the control and event that ran it.
  EXPECT_NE(text.find("handler Edit1KeyPress"), std::string::npos) << text;
  // The conversion error for the typed "x" shows in the trace as the error box with its text.
  EXPECT_NE(text.find("errorbox \"'x' is not a valid integer value\""), std::string::npos) << text;
  // The operating panel is not shown: the user cannot reach the check box.
  EXPECT_NE(text.find("check CheckBox3 on (not reachable: ignored)"), std::string::npos) << text;
}

}  // namespace
}  // namespace kv8::scenario
