#pragma once

#include <array>
#include <functional>

#include "connection/PollCycle.h"
#include "diagnostics/EncoderTestState.h"
#include "drive/RegisterMap.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"

namespace kv8::diagnostics {

using ControlRef = std::reference_wrapper<forms::Control>;

inline constexpr int kCountRows = 7;
inline constexpr int kSensorCount = 24;

// The controls of the test panel's three boxes.
struct EncoderTestControls {
  std::array<ControlRef, kCountRows> counts;  // in the order of the count rows
  forms::Control& dutyEdit;
  forms::Control& openLoopButton;
  std::array<ControlRef, drive::test::kSensorBlocks> blockBytes;    // blocks 1 to 8
  std::array<ControlRef, drive::test::kSensorBlocks> blockResults;  // blocks 1 to 8
  std::array<ControlRef, kSensorCount> sensorMarks;                 // "Q1" to "Q24"
  forms::Control& highHeadings;
  forms::Control& highBits;
  forms::Control& lowHeadings;
  forms::Control& lowBits;
  forms::Control& errorBits;
  forms::Control& problem;

  static EncoderTestControls Find(forms::Application& application);
};

// The maker's internal encoder test: while its panel is the active one the drive is in test mode
// and every tick reads the encoder test block and shows it; the panel also runs the motor in open
// loop and resets the drive's test errors. Binds its own handlers when built.
class EncoderTest {
 public:
  EncoderTest(forms::Application& application, link::Link& link, connection::PollState& poll,
              EncoderTestState& state, const language::LanguageMessages& messages);

  // The panel's cycle, after the test-mode handover has let it go on.
  void EncoderTestCycle();
  // Entering the panel: the sensor names above the two bit rows; values already shown wait, as
  // stale, for the next read.
  void PanelEntered();
  // Leaving or re-entering the panel: an open loop must not run on with its stop out of sight.
  // Switches it off in the image and makes the write due; true when it was running.
  bool SwitchOpenLoopOff();
  // Test mode was switched on or off: the open loop has ended with it.
  void ShowOpenLoopStopped();
  // The port is lost: the values are stale, the open loop is over, and test mode must be
  // confirmed again before the block is read.
  void LinkDown();

  void Edit21KeyPress(char& key);  // the duty cycle
  void SpeedButton13Click();       // "Start open loop" / "Stop open loop"
  void SpeedButton11Click();       // "azzera errori"

 private:
  void ReadSnapshot();
  // The mode word with test mode on and the open loop off, duty kept, written and checked.
  void EnterTestModeAgain();
  void ShowStale(bool stale);
  // In the image only: the next mode-word write carries it.
  void EndOpenLoop();
  void ShowSnapshot();
  void ShowCounts();
  void ShowBlocks();
  void ShowErrors();
  void ShowBitRows();
  void PutDutyIntoModeWord();

  EncoderTestControls controls_;
  link::Link& link_;
  connection::PollState& poll_;
  EncoderTestState& state_;
  const language::LanguageMessages& messages_;
};

}  // namespace kv8::diagnostics
