#include "parameters/ParameterPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/ParameterMirror.h"
#include "drive/RegisterMap.h"
#include "ui/Windows.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::parameters {
namespace {

namespace holding = drive::holding;

using link::testsupport::LinkTestBench;
using link::testsupport::WithCrc;

// The parameter panel on the real windows against a scripted drive.
class ParameterPanelTest : public testing::Test {
 protected:
  ParameterPanelTest() {
    bench.link.transactions.MarkConnected();
    bench.link.transactions.SetNodeId(1);
    bench.link.transactions.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
      Written(reg, value);
    };
  }

  // What the tool does after a register write: the mirror takes it, the panel shows it.
  void Written(int32_t reg, int32_t value) {
    if (drive::UpdateParameterMirror(state, reg, value) != nullptr) parameters.ShowValue(reg);
  }

  // The reply to the block read of registers 0 to 44.
  static std::vector<uint8_t> BlockReply(const std::vector<std::pair<int, uint16_t>>& registers) {
    std::vector<uint8_t> frame = {0x01, 0x03, 90};
    frame.resize(3 + 90, 0);
    for (const auto& [reg, value] : registers) {
      frame[3 + 2 * reg] = static_cast<uint8_t>(value >> 8);
      frame[4 + 2 * reg] = static_cast<uint8_t>(value);
    }
    return WithCrc(frame);
  }
  static std::vector<uint8_t> ErrorWordReply(uint16_t high, uint16_t low) {
    return WithCrc({0x01, 0x04, 0x04, static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high),
                    static_cast<uint8_t>(low >> 8), static_cast<uint8_t>(low)});
  }
  std::string Caption(std::string_view name) { return application.Get(name).Caption(); }

  LinkTestBench bench;
  forms::Application application{ui::DeclareWindows};
  drive::ParameterState state;
  language::LanguageMessages messages;
  ParameterPanel parameters{application, bench.link, bench.clock, state, messages};
};

TEST_F(ParameterPanelTest, FailedReadsKeepThePreviousValues) {
  bench.peer.Answer(BlockReply({{holding::kDistancePerRev, 1000},
                                {holding::kPositionWindow, 10},
                                {holding::kJogSpeed, 300}}));
  bench.peer.StaySilent();  // the error word
  parameters.ReadParameters();
  EXPECT_EQ(state.ParameterMirror[holding::kJogSpeed], 300);
  EXPECT_EQ(Caption("Label39"), "300");
  // The link still holds the block's data; registers 0 and 1 must not become the error word.
  EXPECT_EQ(state.ParameterErrorWord, 0u);

  Written(holding::kJogSpeed, 1500);
  EXPECT_EQ(Caption("Label39"), "1500");

  // Nothing answers: the link's reply data is still the first block, 300 for the jog speed.
  parameters.ReadParameters();
  EXPECT_EQ(state.ParameterMirror[holding::kJogSpeed], 1500);
  EXPECT_EQ(Caption("Label39"), "1500");
  EXPECT_EQ(Caption("Label21"), "1000");
  EXPECT_EQ(state.ParameterErrorWord, 0u);
  EXPECT_EQ(Caption("Label131"), "32766999");
}

TEST_F(ParameterPanelTest, ErrorWordJoinsHighAndLowRegister) {
  bench.peer.Answer(ErrorWordReply(0x8001, 0x0102));
  parameters.ReadParameterErrorWord();
  EXPECT_EQ(state.ParameterErrorWord, 0x80010102u);
  ASSERT_EQ(bench.peer.heard.size(), 1u);
  EXPECT_EQ(bench.peer.heard[0].bytes, WithCrc({0x01, 0x04, 0x00, 0x08, 0x00, 0x02}));
}

TEST_F(ParameterPanelTest, EachWriteShowsItsValueUnderItsOwnCaption) {
  struct Case {
    int32_t reg;
    int32_t value;
    std::string label;
    std::string caption;
  };
  const Case kCases[] = {
      {holding::kPreset, -2, "Label30", "-2"},
      {holding::kPositionOffset, 0x12345678, "Label34", "305419896"},
      // A 16-bit slot keeps the value as written; only the frame carries its low 16 bits.
      {holding::kJogSpeed, 70000, "Label39", "70000"},
      {holding::kCountDirection, 1, "Label36", "1"},
  };
  const std::string distanceShown = Caption("Label21");
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "register " << c.reg);
    Written(c.reg, c.value);
    EXPECT_EQ(Caption(c.label), c.caption);
  }
  // The low register of a pair and the mode word are no parameter's: nothing else changes.
  Written(holding::kPreset + 1, 0x7777);
  Written(holding::kModeWord, 0x7777);
  EXPECT_EQ(Caption("Label30"), "-2");
  EXPECT_EQ(Caption("Label21"), distanceShown);
}

TEST_F(ParameterPanelTest, SoftLimitsDoNotWrapAtTheEndsOfThe32BitRange) {
  Written(holding::kPreset, 2147483647);
  Written(holding::kSoftLimitDeltaPos, 10);
  Written(holding::kSoftLimitDeltaNeg, -1);
  parameters.ShowSoftLimits();
  EXPECT_EQ(Caption("Label68"), "2147483657");
  EXPECT_EQ(Caption("Label67"), "2147483648");

  Written(holding::kPreset, -2147483647 - 1);
  Written(holding::kSoftLimitDeltaNeg, 1);
  parameters.ShowSoftLimits();
  EXPECT_EQ(Caption("Label68"), "-2147483638");
  EXPECT_EQ(Caption("Label67"), "-2147483649");
}

TEST_F(ParameterPanelTest, EachErrorBitPaintsItsOwnControl) {
  const char* const kEntries[] = {"Edit5",  "Edit17", "Edit18",    "Edit16", "Edit19",
                                  "Edit20", "Edit14", "Edit15",    "Edit6",  "Edit8",
                                  "Edit11", "Edit12", "ComboBox8", "Edit7",  "Edit3"};
  // Bit -> the one control it paints red; bits 0 and 15 and the high half paint nothing.
  const std::pair<int, const char*> kBits[] = {
      {0, ""},       {1, "Edit5"},   {2, "Edit14"},  {3, "Edit15"},    {4, "Edit6"},
      {5, "Edit8"},  {6, "Edit11"},  {7, "Edit12"},  {8, "ComboBox8"}, {9, "Edit7"},
      {10, "Edit3"}, {11, "Edit19"}, {12, "Edit20"}, {13, "Edit18"},   {14, "Edit16"},
      {15, ""},      {16, ""},       {24, ""},       {31, ""},
  };
  for (const auto& [bit, painted] : kBits) {
    SCOPED_TRACE(testing::Message() << "bit " << bit);
    state.ParameterErrorWord = 1u << bit;
    parameters.PaintParameterErrors();
    for (const char* entry : kEntries) {
      const forms::Color expected =
          std::string_view(entry) == painted ? forms::Color::Red : forms::Color::Window;
      EXPECT_EQ(application.Get(entry).Color(), expected) << entry;
    }
  }
  // Edit17 (the position window) has no bit.
  state.ParameterErrorWord = 0xFFFFFFFF;
  parameters.PaintParameterErrors();
  EXPECT_EQ(application.Get("Edit17").Color(), forms::Color::Window);
}

}  // namespace
}  // namespace kv8::parameters
