/*
 * Checks a value against the row's write operation and width, then sends it as a one-register or
 * two-register write, and for WriteLongThenPresetLoad also pulses PresetLoad. A refusal sends
 * nothing and leaves result at kNotConnected.
 */
#include "drive/ParameterWrite.h"

#include "drive/ControlPulse.h"
#include "drive/RegisterMap.h"

namespace kv8::drive {

// Only Word16 rows are bounded: 65535 fits, while 65536 and -1 do not; two-register rows take any
// int32.
bool FitsRegister(const ParameterRow& row, int32_t value) {
  return row.width != ParameterWidth::Word16 || (value >= 0 && value <= kWord16Max);
}

ParameterWriteResult WriteParameter(link::RegisterTransactions& transactions,
                                    const ParameterRow& row, int32_t value) {
  using Refusal = ParameterWriteResult::Refusal;
  // The read-only check comes first, so a read-only row with an out-of-range value reports
  // ReadOnly.
  if (row.write == WriteOperation::None) return {.refusal = Refusal::ReadOnly};
  if (!FitsRegister(row, value)) return {.refusal = Refusal::DoesNotFit};
  if (row.write == WriteOperation::WriteRegister) {
    return {.result = transactions.WriteRegister(row.reg, value)};
  }
  // Every write operation other than None and WriteRegister goes out as a long write.
  const link::CommResult written = transactions.WriteLongRegister(row.reg, value);
  if (row.write != WriteOperation::WriteLongThenPresetLoad) return {.result = written};
  // The load was asked for with the value: it goes whatever became of the write.
  return {.result = written | PulseControlBit(transactions, control::kPresetLoad)};
}

}  // namespace kv8::drive
