#include "parameters/ParameterPanel.h"

#include <string>

#include "drive/ControlPulse.h"
#include "drive/DriveReads.h"
#include "drive/ParameterMirror.h"
#include "drive/ParameterText.h"
#include "drive/ParameterWrite.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"

namespace kv8::parameters {
namespace {

namespace holding = drive::holding;
namespace input = drive::input;

const forms::HandlerBinding<ParameterPanel> kParameterPanelBindings[] = {
    {"ComboBox8", forms::kClick, &ParameterPanel::ComboBox8Click},
    {"SpeedButton8", forms::kClick, &ParameterPanel::SpeedButton8Click},
    {"SpeedButton37", forms::kClick, &ParameterPanel::SpeedButton37Click},
};

size_t Slot(int32_t reg) {
  return static_cast<size_t>(reg);
}

}  // namespace

ParameterPanel::ParameterPanel(forms::Application& application, link::Link& link,
                               platform::Clock& clock, drive::ParameterState& state,
                               const language::LanguageMessages& messages)
    : controls_(ParameterPanelControls::Find(application)),
      link_(link),
      clock_(clock),
      state_(state),
      messages_(messages) {
  Bind(application);
}

void ParameterPanel::Bind(forms::Application& application) {
  forms::BindHandlers<ParameterPanel>(application, *this, kParameterPanelBindings);
  // Every parameter's entry edit, from the panel's table of controls.
  for (const ParameterControls& row : controls_.rows) {
    if (!row.Typed()) continue;
    row.entry->handlers.onKeyPress = [this, &row](char& key) { EditKeyPress(row, key); };
    row.entry->handlers.onExit = [this, &row] { EditExit(row); };
  }
}

void ParameterPanel::ReadParameters() {
  ShowParameterSet(drive::ReadParameterSet(link_.transactions));
}

void ParameterPanel::ShowParameterSet(const drive::ParameterSetRead& read) {
  // After a failed read the mirror keeps its values, and the error word its own.
  if (read.values.value) drive::UpdateParameterMirror(state_, *read.values.value);
  if (read.errorWord.value) state_.ParameterErrorWord = *read.errorWord.value;
  ShowValues();
  const bool counterClockwise = state_.ParameterMirror[Slot(holding::kCountDirection)] != 0;
  controls_.directionBox.SetText(
      std::string(counterClockwise ? drive::kCounterClockwiseItem : drive::kClockwiseItem));
  ShowParameterLimits();
  ShowSoftLimits();
}

void ParameterPanel::ReadParameterErrorWord() {
  // As for the block read: after a failed read the error word stays.
  if (const auto word = drive::ReadParameterErrorWord(link_.transactions); word.value) {
    state_.ParameterErrorWord = *word.value;
  }
}

void ParameterPanel::ShowValue(int32_t reg) {
  for (const ParameterControls& row : controls_.rows) {
    if (row.parameter.reg == reg) row.value.SetCaption(MirrorText(row));
  }
}

void ParameterPanel::ShowValues() {
  for (const ParameterControls& row : controls_.rows)
    row.value.SetCaption(MirrorText(row));
}

std::string ParameterPanel::MirrorText(const ParameterControls& row) const {
  return std::to_string(drive::MirrorValue(state_, row.parameter));
}

void ParameterPanel::ShowParameterLimits() {
  state_.ParameterLimits =
      drive::ComputeParameterLimits(state_.ParameterMirror[Slot(holding::kDistancePerRev)]);
  for (const ParameterControls& row : controls_.rows) {
    if (row.minimum == nullptr) continue;
    const size_t slot = Slot(row.parameter.reg);
    row.minimum->SetCaption(std::to_string(state_.ParameterLimits.minimum[slot]));
    row.maximum->SetCaption(std::to_string(state_.ParameterLimits.maximum[slot]));
  }
  ShowEntryHints();
}

void ParameterPanel::ShowSoftLimits() {
  // In 64 bits: a preset near the end of the 32-bit range plus its delta shows the true limit,
  // not a wrapped one.
  const int64_t preset = drive::MirrorLong(state_, holding::kPreset);
  const int64_t plus = preset + drive::MirrorLong(state_, holding::kSoftLimitDeltaPos);
  const int64_t minus = preset - drive::MirrorLong(state_, holding::kSoftLimitDeltaNeg);
  controls_.softLimitPlus.SetCaption(std::to_string(plus));
  controls_.softLimitMinus.SetCaption(std::to_string(minus));
}

void ParameterPanel::ShowSoftLimitsUnknown() {
  controls_.softLimitMinus.SetCaption("???????");
  controls_.softLimitPlus.SetCaption("???????");
}

void ParameterPanel::ParametersCycle() {
  link::RegisterTransactions& transactions = link_.transactions;
  if (transactions.LinkBusy() == 0) {
    transactions.ReadStateRegister();
    if (TrendWatched && TrendWatched() && StatusBlockRead) {
      StatusBlockRead(drive::ReadStatusBlock(transactions).value);
    }
  }
  if (state_.ParameterErrorWord != state_.PaintedParameterErrorWord) {
    state_.PaintedParameterErrorWord = state_.ParameterErrorWord;
    PaintParameterErrors();
  }
}

void ParameterPanel::PaintParameterErrors() {
  for (const ParameterControls& row : controls_.rows) {
    if (row.parameter.errorBit == drive::kNoErrorBit || row.entry == nullptr) continue;
    const bool invalid = (state_.ParameterErrorWord >> row.parameter.errorBit & 1u) != 0;
    row.entry->SetColor(invalid ? forms::Color::Red : forms::Color::Window);
  }
  ShowEntryHints();
}

std::string ParameterPanel::VerdictText(const ParameterControls& row) const {
  if (row.entry->Color() != forms::Color::Red) return "";
  // The limits as the panel shows them, so the hint never disagrees with the columns beside it.
  if (row.minimum == nullptr) return messages_.MsgValueFlagged;
  return messages_.MsgValueFlagged + ": Min " + row.minimum->Caption() + ", Max " +
         row.maximum->Caption();
}

void ParameterPanel::ShowEntryHints() {
  for (const ParameterControls& row : controls_.rows) {
    if (row.hint == nullptr) continue;
    std::string verdict = VerdictText(row);
    std::string line = &row == refusedRow_ ? messages_.*refusal_ + refusalDetail_ : verdict;
    row.entry->SetHint(std::move(verdict));
    row.hint->SetVisible(!line.empty());
    row.hint->SetCaption(std::move(line));
  }
}

void ParameterPanel::EditKeyPress(const ParameterControls& row, char& key) {
  if (key != forms::kEnterKey) return;
  state_.EditConfirmed = true;
  Confirm(row);
}

void ParameterPanel::Confirm(const ParameterControls& row) {
  forms::Control& edit = *row.entry;
  // A refusal is told until the next entry, whichever field it goes to.
  refusedRow_ = nullptr;
  ShowEntryHints();
  if (drive::CheckNumericText(edit.Text()) != drive::kNumericTextAccepted) {
    Refuse(row, &language::LanguageMessages::MsgInvalidValue);
    return;
  }
  // A text that passed the check may still not convert (empty, a lone "-", beyond 32 bits): the
  // conversion error ends the handler here and the error box shows it; nothing is written.
  const int32_t value = forms::StrToInt(edit.Text());
  const drive::ParameterWriteResult write =
      drive::WriteParameter(link_.transactions, row.parameter, value);
  if (write.refusal == drive::ParameterWriteResult::Refusal::DoesNotFit) {
    Refuse(row, &language::LanguageMessages::MsgOutOfRange,
           " 0…" + std::to_string(drive::kWord16Max));
    return;
  }
  if (row.parameter.write == drive::WriteOperation::WriteLongThenPresetLoad) {
    ReadParameters();
    ReadParameterErrorWord();
    edit.SetText("");
    return;
  }
  edit.SetText("");
  ReadParameters();
  ReadParameterErrorWord();
}

void ParameterPanel::Refuse(const ParameterControls& row,
                            std::string language::LanguageMessages::*why, std::string detail) {
  row.entry->SetText("");
  refusedRow_ = &row;
  refusal_ = why;
  refusalDetail_ = std::move(detail);
  ShowEntryHints();
}

void ParameterPanel::EditExit(const ParameterControls& row) {
  // Text typed without Enter is discarded when the focus moves on.
  if (!state_.EditConfirmed) row.entry->SetText("");
  state_.EditConfirmed = false;
}

void ParameterPanel::ComboBox8Click() {
  const bool clockwise = controls_.directionBox.Text() == drive::kClockwiseItem;
  // The mirror update of the write shows the new direction; no full re-read follows.
  drive::WriteParameter(link_.transactions,
                        *drive::FindParameterByRegister(holding::kCountDirection),
                        clockwise ? 0 : 1);
  ReadParameterErrorWord();
}

void ParameterPanel::SpeedButton8Click() {
  const link::CommResult result =
      drive::PulseControlBit(link_.transactions, drive::control::kStoreParameters);
  // Whether the command went out; what the drive's flash made of it shows in its alarms.
  controls_.storeSent.SetVisible(result == link::kCommOk);
  controls_.storeFailed.SetVisible(result != link::kCommOk);
  clock_.Sleep(platform::Milliseconds(kFlashWaitMs));
}

void ParameterPanel::SpeedButton37Click() {
  drive::PulseControlBit(link_.transactions, drive::control::kLoadDefaults);
  clock_.Sleep(platform::Milliseconds(kFlashWaitMs));
  ReadParameters();
}

}  // namespace kv8::parameters
