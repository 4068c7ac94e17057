#include "drive/ControlPulse.h"

namespace kv8::drive {

void PulseControlBit(link::RegisterTransactions& transactions, uint16_t controlBit) {
  transactions.ControlWord |= controlBit;
  transactions.WriteControlWord();
  transactions.ControlWord &= ~uint32_t{controlBit};
  transactions.WriteControlWord();
}

}  // namespace kv8::drive
