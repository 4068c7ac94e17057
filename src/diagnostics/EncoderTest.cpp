#include "diagnostics/EncoderTest.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "diagnostics/EncoderTestText.h"
#include "diagnostics/LogLine.h"
#include "drive/DriveReads.h"
#include "drive/RegisterDecoders.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"

namespace kv8::diagnostics {
namespace {

namespace mode = drive::mode;

const forms::HandlerBinding<EncoderTest> kEncoderTestBindings[] = {
    {"Edit21", &EncoderTest::Edit21KeyPress},
    {"SpeedButton13", forms::kClick, &EncoderTest::SpeedButton13Click},
    {"SpeedButton11", forms::kClick, &EncoderTest::SpeedButton11Click},
};

// The panel's texts are fixed, the same in both languages.
constexpr std::string_view kStartOpenLoop = "Start open loop";
constexpr std::string_view kStopOpenLoop = "Stop open loop";
constexpr std::string_view kBlockOk = "OK";
constexpr std::string_view kBlockFailed = "FAIL";

struct CountFormat {
  uint32_t drive::TestSnapshot::*field;
  bool signed32;
  int hexDigits;  // 0: decimal only
};

// In the order of the count rows.
constexpr CountFormat kCountFormats[kCountRows] = {
    {&drive::TestSnapshot::TestAbsoluteCount, true, 7},
    {&drive::TestSnapshot::TestIncrementalCount, true, 7},
    {&drive::TestSnapshot::TestSingleTurnCount, true, 3},
    {&drive::TestSnapshot::TestMultiTurnCount, true, 4},
    {&drive::TestSnapshot::TestSingleTurnSyncCount, false, 3},
    {&drive::TestSnapshot::NumGiriEncoder, false, 0},
    {&drive::TestSnapshot::GRAYM, false, 4},
};

constexpr int32_t kDutyMin = -100;
constexpr int32_t kDutyMax = 100;

// The two bit rows: sensors 24 to 13 (bits 23 to 12), then 12 to 1 (bits 11 to 0).
constexpr int kHighSensor = 24;
constexpr int kLowSensor = 12;

bool IsSet(uint32_t bits, int bit) {
  return (bits >> bit & 1u) != 0;
}

template <size_t N>
std::array<ControlRef, N> FindEach(forms::Application& application,
                                   const std::array<std::string_view, N>& names) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<ControlRef, N>{application.Get(names[I])...};
  }
  (std::make_index_sequence<N>());
}

}  // namespace

EncoderTestControls EncoderTestControls::Find(forms::Application& application) {
  return {
      .counts = FindEach<kCountRows>(application,
                                     {
                                         "Label154",  // absolute count (16+12 bit)
                                         "Label157",  // incremental count (28 bit)
                                         "Label183",  // single-turn part (12 bit)
                                         "Label184",  // multi-turn part (16 bit)
                                         "Label185",  // single-turn with sync offset (12 bit)
                                         "Label186",  // NumGiriEncoder (16 bit)
                                         "Label192",  // GRAYM (16 bit)
                                     }),
      .dutyEdit = application.Get("Edit21"),               // "Duty cycle[%]"
      .openLoopButton = application.Get("SpeedButton13"),  // "Start open loop"
      .blockBytes = FindEach<drive::test::kSensorBlocks>(
          application, {"Label223", "Label224", "Label225", "Label226", "Label227", "Label228",
                        "Label229", "Label230"}),
      .blockResults = FindEach<drive::test::kSensorBlocks>(
          application, {"Label204", "Label208", "Label209", "Label210", "Label211", "Label212",
                        "Label213", "Label214"}),
      // "Q1" to "Q24", in sensor order.
      .sensorMarks = FindEach<kSensorCount>(
          application, {"Label231", "Label232", "Label233", "Label234", "Label235", "Label236",
                        "Label237", "Label238", "Label239", "Label240", "Label241", "Label242",
                        "Label243", "Label244", "Label245", "Label246", "Label247", "Label248",
                        "Label249", "Label250", "Label251", "Label252", "Label253", "Label254"}),
      .highHeadings = application.Get("Label222"),  // "M24" ... "M13"
      .highBits = application.Get("Label255"),      // bits 23 ... 12
      .lowHeadings = application.Get("Label256"),   // "M12" ... "M01"
      .lowBits = application.Get("Label257"),       // bits 11 ... 0
      .errorBits = application.Get("Label221"),     // "Messaggio di errore"
      .problem = application.Get("Label258"),       // "Possibile problema su Mx"
  };
}

EncoderTest::EncoderTest(forms::Application& application, link::Link& link,
                         connection::PollState& poll, EncoderTestState& state,
                         const language::LanguageMessages& messages)
    : controls_(EncoderTestControls::Find(application)),
      link_(link),
      poll_(poll),
      state_(state),
      messages_(messages) {
  forms::BindHandlers<EncoderTest>(application, *this, kEncoderTestBindings);
}

void EncoderTest::PanelEntered() {
  controls_.highHeadings.SetCaption(SensorHeadingText(kHighSensor));
  controls_.lowHeadings.SetCaption(SensorHeadingText(kLowSensor));
  ShowStale(true);
}

bool EncoderTest::SwitchOpenLoopOff() {
  if ((link_.transactions.ModeWord() & mode::kOpenLoopBit) == 0) return false;
  EndOpenLoop();
  poll_.OpenLoopOffDue = true;
  return true;
}

void EncoderTest::EncoderTestCycle() {
  if (link_.transactions.LinkBusy() == 0 && !poll_.FirmwareTransferActive) {
    if (poll_.TestModeEntryDue) {
      // This tick's traffic is the write alone; the block is read on the next one.
      EnterTestModeAgain();
    } else {
      ReadSnapshot();
      link_.transactions.WriteControlWord();
    }
  }
  ShowSnapshot();
}

void EncoderTest::EnterTestModeAgain() {
  link_.transactions.SetModeBits(mode::kTestModeBit);
  link_.transactions.ClearModeBits(mode::kOpenLoopBit);
  ShowOpenLoopStopped();
  // Cleared first, so that a drive coming back during the write makes it due again.
  poll_.TestModeEntryDue = false;
  if (link_.transactions.WriteModeWord() != link::kCommOk) poll_.TestModeEntryDue = true;
}

void EncoderTest::ReadSnapshot() {
  const drive::Fetched<drive::TestSnapshot> read = drive::ReadEncoderTestBlock(link_.transactions);
  const link::CommResult result = read.result;
  // A drive that did not answer may have restarted out of test mode, and would answer the next
  // read with its status block; one that refused the request with an exception is still there.
  // A drive that came back during the read has been taken out of test mode: what it sent is
  // not taken either.
  if (!read.value || poll_.TestModeEntryDue) {
    if (result != link::kCommOk && !link_.framing.ExceptionReplied()) {
      // The re-entry writes the open loop off: a restarted drive is not left to start it.
      poll_.TestModeEntryDue = true;
      EndOpenLoop();
    }
    // After a failed read the previous snapshot stays, shown as stale.
    state_.stale = true;
    return;
  }
  state_.snapshot = *read.value;
  state_.stale = false;
}

void EncoderTest::ShowOpenLoopStopped() {
  controls_.openLoopButton.SetCaption(std::string(kStartOpenLoop));
}

void EncoderTest::EndOpenLoop() {
  link_.transactions.ClearModeBits(mode::kOpenLoopBit);
  ShowOpenLoopStopped();
}

void EncoderTest::LinkDown() {
  EndOpenLoop();
  poll_.TestModeEntryDue = true;
  ShowStale(true);
}

void EncoderTest::ShowStale(bool stale) {
  state_.stale = stale;
  // Greyed values, and result lamps that claim nothing, until the next good read.
  for (forms::Control& count : controls_.counts)
    count.SetEnabled(!stale);
  for (forms::Control& byte : controls_.blockBytes)
    byte.SetEnabled(!stale);
  for (forms::Control& result : controls_.blockResults) {
    result.SetEnabled(!stale);
    if (stale) result.SetColor(forms::Color::BtnFace);
  }
  for (forms::Control* label :
       {&controls_.highBits, &controls_.lowBits, &controls_.errorBits, &controls_.problem}) {
    label->SetEnabled(!stale);
  }
}

void EncoderTest::ShowSnapshot() {
  ShowCounts();
  ShowBlocks();
  ShowErrors();
  ShowBitRows();
  ShowStale(state_.stale);
}

void EncoderTest::ShowCounts() {
  for (size_t row = 0; row < std::size(kCountFormats); ++row) {
    const CountFormat& format = kCountFormats[row];
    controls_.counts[row].get().SetCaption(
        CountText(state_.snapshot.*format.field, format.signed32, format.hexDigits));
  }
}

void EncoderTest::ShowBlocks() {
  const uint32_t failed = state_.snapshot.TestBlockFail;
  // A failed block stops the open loop in the image only; the next write of the mode word
  // carries it.
  if (failed != 0) {
    controls_.openLoopButton.SetCaption(std::string(kStartOpenLoop));
    link_.transactions.ClearModeBits(mode::kOpenLoopBit);
  }
  for (size_t block = 0; block < controls_.blockResults.size(); ++block) {
    forms::Control& result = controls_.blockResults[block];
    const bool blockFailed = IsSet(failed, static_cast<int>(block));
    result.SetCaption(std::string(blockFailed ? kBlockFailed : kBlockOk));
    result.SetColor(blockFailed ? forms::Color::Red : forms::Color::Lime);
  }
}

void EncoderTest::ShowErrors() {
  const uint32_t errorBits = state_.snapshot.TestErrorBits;
  controls_.errorBits.SetCaption(ErrorBitsText(errorBits));
  // A mark once red stays red until the errors are reset.
  for (size_t k = 0; k < controls_.sensorMarks.size(); ++k) {
    if (IsSet(errorBits, static_cast<int>(k))) {
      controls_.sensorMarks[k].get().SetColor(forms::Color::Red);
    }
  }
  const int sensor = ProblemSensor(errorBits);
  if (sensor != 0) {
    controls_.problem.SetVisible(true);
    controls_.problem.SetCaption(ProblemText(messages_.MsgPossibleProblem, sensor));
  } else {
    controls_.problem.SetVisible(false);
  }
}

void EncoderTest::ShowBitRows() {
  for (size_t block = 0; block < controls_.blockBytes.size(); ++block) {
    controls_.blockBytes[block].get().SetCaption(
        FormatHexByte(state_.snapshot.TestBlockData[block]));
  }
  const uint32_t sensorBits = state_.snapshot.TestMultiTurnCount;
  controls_.highBits.SetCaption(BitRowText(sensorBits, kHighSensor - 1));
  controls_.lowBits.SetCaption(BitRowText(sensorBits, kLowSensor - 1));
}

void EncoderTest::PutDutyIntoModeWord() {
  // Clamped to -100 ... 100, so the duty fits its signed byte.
  link_.transactions.SetModeWord(drive::WithOpenLoopDuty(
      link_.transactions.ModeWord(), static_cast<int8_t>(state_.DutyCycleSetting)));
}

void EncoderTest::Edit21KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  // A text that is not a whole number raises the conversion error here: nothing changes.
  const int32_t typed = forms::StrToInt(controls_.dutyEdit.Text());
  state_.DutyCycleSetting = std::clamp(typed, kDutyMin, kDutyMax);
  // The field shows what the drive is given.
  controls_.dutyEdit.SetText(std::to_string(state_.DutyCycleSetting));
  PutDutyIntoModeWord();
  link_.transactions.WriteModeWord();
}

void EncoderTest::SpeedButton13Click() {
  link::RegisterTransactions& transactions = link_.transactions;
  if ((transactions.ModeWord() & mode::kOpenLoopBit) == 0) {
    transactions.SetModeBits(mode::kOpenLoopBit);
    // A start supersedes an end still waiting to be carried.
    poll_.OpenLoopOffDue = false;
    PutDutyIntoModeWord();
    controls_.openLoopButton.SetCaption(std::string(kStopOpenLoop));
  } else {
    transactions.ClearModeBits(mode::kOpenLoopBit);
    controls_.openLoopButton.SetCaption(std::string(kStartOpenLoop));
  }
  transactions.WriteModeWord();
  // A display before the next read shows every block OK and leaves the open loop on.
  state_.snapshot.TestBlockFail = 0;
}

void EncoderTest::SpeedButton11Click() {
  // The drive resets its test errors on the pulse.
  link::RegisterTransactions& transactions = link_.transactions;
  transactions.SetModeBits(mode::kTestErrorReset);
  transactions.WriteModeWord();
  transactions.ClearModeBits(mode::kTestErrorReset);
  transactions.WriteModeWord();
  for (forms::Control& mark : controls_.sensorMarks)
    mark.SetColor(forms::Color::Lime);
}

}  // namespace kv8::diagnostics
