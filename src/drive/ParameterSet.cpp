/*
 * Runs the parameter panel on top of the shared `ParameterState`. Reads fill the mirror and the
 * error word. The `Show*` methods paint values, limits and soft limits from the mirror. An entry
 * edit is written only after Enter and a numeric check, and each write is followed by a re-read.
 * `ParametersCycle` repaints the invalid-parameter colours whenever the error word changes.
 * Control-word pulses store the set, load defaults or load the preset.
 */
#include "drive/ParameterSet.h"

#include <string>

#include "drive/ParameterText.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/UiEvent.h"

namespace kv8::drive {
namespace {

// Each register is two bytes, so the parameter registers need 42 bytes of reply data.
constexpr size_t kParameterBlockDataBytes = 2 * kParameterRegisters;
constexpr size_t kErrorWordDataBytes = 2 * input::kParameterErrorCount;

// Only rows whose typing filter allows entry have an edit that takes key-press and exit handlers.
bool IsEntryEdit(const ParameterRow& row) {
  return row.filter == TypingFilter::DigitsOnly || row.filter == TypingFilter::AnyCharacter;
}

size_t Slot(int32_t reg) {
  return static_cast<size_t>(reg);
}

}  // namespace

void ParameterSet::Bind() {
  for (const ParameterRow& row : kParameterTable) {
    if (!IsEntryEdit(row)) continue;
    forms::Control::Handlers& handlers = application_.Get(row.entryControl).handlers;
    // Each handler captures the edit's name by value, so the shared handlers can find their row
    // again through `FindParameterByEntry`.
    handlers.onKeyPress = [this, edit = row.entryControl](char& key) { EditKeyPress(edit, key); };
    handlers.onExit = [this, edit = row.entryControl] { EditExit(edit); };
  }
  application_.Get("ComboBox8").handlers.onClick = [this] { ComboBox8Click(); };
  application_.Get("SpeedButton8").handlers.onClick = [this] { SpeedButton8Click(); };
  application_.Get("SpeedButton37").handlers.onClick = [this] { SpeedButton37Click(); };
}

void ParameterSet::ReadParameters() {
  link::RegisterTransactions& transactions = link_.transactions;
  const link::CommResult result = transactions.ReadHoldingRegisters(holding::kParameterBlockFirst,
                                                                    holding::kParameterBlockCount);
  // After a failed read the link still holds the data of the last good reply, which answered
  // some other request: the mirror keeps its values instead.
  if (result == link::kCommOk && link_.framing.ReplyData.byteCount >= kParameterBlockDataBytes) {
    // Only the first `kParameterRegisters` replied registers are copied into the mirror. Each one
    // lands in the slot of the same number.
    for (int32_t reg = 0; reg < kParameterRegisters; ++reg) {
      state_.ParameterMirror[Slot(reg)] = transactions.ReplyRegister(reg);
    }
  }
  // The error word is read even when the block read failed, so the error colours can still catch
  // up.
  ReadParameterErrorWord();
  ShowValues();
  // Any nonzero CountDirection is shown as the counter-clockwise item.
  const bool counterClockwise = state_.ParameterMirror[Slot(holding::kCountDirection)] != 0;
  application_.Get("ComboBox8")
      .SetText(std::string(counterClockwise ? kCounterClockwiseItem : kClockwiseItem));
  // The limits come after the values because they are computed from the DistancePerRev slot just
  // refreshed.
  ShowParameterLimits();
  ShowSoftLimits();
}

void ParameterSet::ReadParameterErrorWord() {
  link::RegisterTransactions& transactions = link_.transactions;
  const link::CommResult result =
      transactions.ReadInputRegisters(input::kParameterErrorWord, input::kParameterErrorCount);
  // As for the block read: stale reply data of another request never becomes the error word.
  if (result != link::kCommOk || link_.framing.ReplyData.byteCount < kErrorWordDataBytes) return;
  // Register 0 of the reply is the high half. For example, replies 0x0001 and 0x0010 give
  // 0x00010010.
  state_.ParameterErrorWord =
      (uint32_t{transactions.ReplyRegister(0)} << 16) | transactions.ReplyRegister(1);
}

void ParameterSet::UpdateParameterMirror(int32_t reg, int32_t value) {
  const ParameterRow* row = FindParameterByRegister(reg);
  // A register that is not a parameter's first register changes neither the mirror nor the
  // display.
  if (row == nullptr) return;
  if (row->width == ParameterWidth::Word16) {
    state_.ParameterMirror[Slot(reg)] = value;
  } else {
    // The value is split into halves in the same layout that `MirrorLong` reads. For example, -1
    // gives 0xFFFF and 0xFFFF.
    const auto bits = static_cast<uint32_t>(value);
    state_.ParameterMirror[Slot(reg)] = static_cast<int32_t>(bits >> 16);
    state_.ParameterMirror[Slot(reg) + 1] = static_cast<int32_t>(bits & 0xFFFF);
  }
  // The value shown is the one asked for, not a value read back from the drive.
  ShowValue(*row, value);
}

void ParameterSet::ShowValue(const ParameterRow& row, int64_t value) {
  application_.Get(row.valueLabel).SetCaption(std::to_string(value));
}

void ParameterSet::ShowValues() {
  for (const ParameterRow& row : kParameterTable) {
    // A one-register value is shown as stored. A two-register value is shown as one signed number
    // built from its two slots.
    ShowValue(row, row.width == ParameterWidth::Word16 ? state_.ParameterMirror[Slot(row.reg)]
                                                       : MirrorLong(state_, row.reg));
  }
}

void ParameterSet::ShowParameterLimits() {
  state_.ParameterLimits =
      ComputeParameterLimits(state_.ParameterMirror[Slot(holding::kDistancePerRev)]);
  for (const ParameterRow& row : kParameterTable) {
    // Rows without a Min label are skipped. A row that has one is expected to have a Max label as
    // well.
    if (row.minLabel.empty()) continue;
    application_.Get(row.minLabel)
        .SetCaption(std::to_string(state_.ParameterLimits.minimum[Slot(row.reg)]));
    application_.Get(row.maxLabel)
        .SetCaption(std::to_string(state_.ParameterLimits.maximum[Slot(row.reg)]));
  }
}

void ParameterSet::ShowSoftLimits() {
  // In 64 bits: a preset near the end of the 32-bit range plus its delta shows the true limit,
  // not a wrapped one.
  const int64_t preset = MirrorLong(state_, holding::kPreset);
  const int64_t plus = preset + MirrorLong(state_, holding::kSoftLimitDeltaPos);
  const int64_t minus = preset - MirrorLong(state_, holding::kSoftLimitDeltaNeg);
  // Label68 shows the upper soft limit and Label67 the lower one.
  application_.Get("Label68").SetCaption(std::to_string(plus));
  application_.Get("Label67").SetCaption(std::to_string(minus));
}

void ParameterSet::ParametersCycle() {
  link::RegisterTransactions& transactions = link_.transactions;
  // The state register is polled only while no other transaction is using the link.
  if (transactions.LinkBusy == 0) transactions.ReadStateRegister();
  // The edits are repainted only when the error word differs from the one last painted. A word
  // filled by any reader therefore shows on the next tick.
  if (state_.ParameterErrorWord != state_.PaintedParameterErrorWord) {
    state_.PaintedParameterErrorWord = state_.ParameterErrorWord;
    PaintParameterErrors();
  }
}

void ParameterSet::PaintParameterErrors() {
  for (const ParameterRow& row : kParameterTable) {
    if (row.errorBit == kNoErrorBit || row.entryControl.empty()) continue;
    // For example, a word of 0x10 sets bit 4, which marks SoftLimitDeltaPos red. A clear bit
    // restores the window colour.
    const bool invalid = (state_.ParameterErrorWord >> row.errorBit & 1u) != 0;
    application_.Get(row.entryControl).SetColor(invalid ? forms::Color::Red : forms::Color::Window);
  }
}

void ParameterSet::EditKeyPress(std::string_view edit, char& key) {
  const ParameterRow* row = FindParameterByEntry(edit);
  // Every key except Enter is left for the edit to handle.
  if (row == nullptr || !IsEntryEdit(*row) || key != forms::kEnterKey) return;
  // The flag is set before `Confirm`, so the exit that follows keeps the text. This matters when
  // the conversion throws and leaves the text in place.
  state_.EditConfirmed = true;
  Confirm(*row, application_.Get(edit));
}

void ParameterSet::Confirm(const ParameterRow& row, forms::Control& edit) {
  // Text that fails the numeric check is cleared and nothing is written.
  if (CheckNumericText(edit.Text()) != kNumericTextAccepted) {
    edit.SetText("");
    return;
  }
  // A text that passed the check may still not convert (empty, a lone "-", out of range): the
  // conversion error ends the handler here and the error box shows it; nothing is written.
  const int32_t value = forms::StrToInt(edit.Text());
  WriteParameter(row, value);
  // For the preset, PresetLoad is pulsed after the write and before the re-read, so the read shows
  // the drive after it has loaded the new preset.
  if (row.write == WriteOperation::WriteLongThenPresetLoad) {
    Pulse(control::kPresetLoad);
    ReadParameters();
    ReadParameterErrorWord();
    edit.SetText("");
    return;
  }
  edit.SetText("");
  ReadParameters();
  ReadParameterErrorWord();
}

void ParameterSet::WriteParameter(const ParameterRow& row, int32_t value) {
  link::RegisterTransactions& transactions = link_.transactions;
  switch (row.write) {
    case WriteOperation::WriteRegister:
      transactions.WriteRegister(row.reg, value);
      break;
    // Both two-register operations send the same long write. The PresetLoad pulse is added by
    // `Confirm`.
    case WriteOperation::WriteLongRegister:
    case WriteOperation::WriteLongThenPresetLoad:
      transactions.WriteLongRegister(row.reg, value);
      break;
    case WriteOperation::None:
      break;
  }
}

void ParameterSet::EditExit(std::string_view edit) {
  const ParameterRow* row = FindParameterByEntry(edit);
  // Every edit exit clears the flag, so each Enter covers only the edit it was pressed in.
  if (row == nullptr || !IsEntryEdit(*row)) return;
  // Text typed without Enter is discarded when the focus moves on.
  if (!state_.EditConfirmed) application_.Get(edit).SetText("");
  state_.EditConfirmed = false;
}

void ParameterSet::ComboBox8Click() {
  // Any text other than the clockwise item writes 1.
  const bool clockwise = application_.Get("ComboBox8").Text() == kClockwiseItem;
  // The mirror update of the write shows the new direction; no full re-read follows.
  link_.transactions.WriteRegister(holding::kCountDirection, clockwise ? 0 : 1);
  ReadParameterErrorWord();
}

void ParameterSet::Pulse(uint16_t controlBit) {
  link::RegisterTransactions& transactions = link_.transactions;
  // The bit is set, written, then cleared and written again. The control word ends with only this
  // bit cleared and all its other bits as before.
  transactions.ControlWord |= controlBit;
  transactions.WriteControlWord();
  transactions.ControlWord &= ~uint32_t{controlBit};
  transactions.WriteControlWord();
}

void ParameterSet::SpeedButton8Click() {
  Pulse(control::kStoreParameters);
  // The wait gives the drive time to store the set. No re-read follows, because storing leaves the
  // values unchanged.
  clock_.Sleep(platform::Milliseconds(kFlashWaitMs));
}

void ParameterSet::SpeedButton37Click() {
  Pulse(control::kLoadDefaults);
  clock_.Sleep(platform::Milliseconds(kFlashWaitMs));
  // The defaults are re-read only after the wait, so the panel shows the values the drive loaded.
  ReadParameters();
}

}  // namespace kv8::drive
