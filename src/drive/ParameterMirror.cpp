/*
 * Writes values into the parameter mirror's slots and reads them back, using the row's width to
 * choose the layout. A one-register parameter takes one slot as given. A two-register parameter is
 * split into high and low words in consecutive slots. `MirrorValue` reverses that layout.
 */
#include "drive/ParameterMirror.h"

#include "drive/RegisterDecoders.h"

namespace kv8::drive {
namespace {

void StoreInSlots(ParameterState& state, const ParameterRow& row, int32_t value) {
  const auto slot = static_cast<size_t>(row.reg);
  // A one-register value is stored unchanged, even when it is wider than 16 bits.
  if (row.width == ParameterWidth::Word16) {
    state.ParameterMirror.at(slot) = value;
    return;
  }
  // The high word goes to the row's register and the low word to the next one. `.at` throws if
  // either slot falls outside the mirror.
  const WordPair words = SplitLong(value);
  state.ParameterMirror.at(slot) = words.high;
  state.ParameterMirror.at(slot + 1) = words.low;
}

}  // namespace

const ParameterRow* UpdateParameterMirror(ParameterState& state, int32_t reg, int32_t value) {
  // Only a parameter's first register finds a row. Writing the second register of a two-register
  // parameter finds none and leaves the mirror unchanged.
  const ParameterRow* row = FindParameterByRegister(reg);
  if (row != nullptr) StoreInSlots(state, *row, value);
  return row;
}

void UpdateParameterMirror(ParameterState& state, const ParameterValues& values) {
  // Every row is rewritten from `values`, including rows that are never written, such as
  // PositionOffset.
  for (const ParameterRow& row : kParameterTable)
    StoreInSlots(state, row, values.At(row));
}

int32_t MirrorValue(const ParameterState& state, const ParameterRow& row) {
  // A one-register slot is returned as stored, which after a read means 0..65535. A two-register
  // value is combined by `MirrorLong` into a signed value.
  return row.width == ParameterWidth::Word16
             ? state.ParameterMirror.at(static_cast<size_t>(row.reg))
             : MirrorLong(state, row.reg);
}

}  // namespace kv8::drive
