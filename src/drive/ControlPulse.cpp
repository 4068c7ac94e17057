/*
 * Pulses one control-word bit, set and written, then cleared and written, the second write made
 * even after a failed first.
 */
#include "drive/ControlPulse.h"

namespace kv8::drive {

link::CommResult PulseControlBit(link::RegisterTransactions& transactions, uint16_t controlBit) {
  transactions.SetControlBits(controlBit);
  link::CommResult result = transactions.WriteControlWord();
  transactions.ClearControlBits(controlBit);
  result |= transactions.WriteControlWord();
  return result;
}

}  // namespace kv8::drive
