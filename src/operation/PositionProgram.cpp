#include "operation/PositionProgram.h"

#include "drive/RegisterMap.h"

namespace kv8::operation {

void PositionProgram::ProgramCycle() {
  ServeStartRequest();
}

void PositionProgram::ServeStartRequest() {
  if (!motion_.StartRequest) return;
  motion_.StartRequest = false;
  PulseStart();
}

void PositionProgram::PulseStart() {
  // The drive starts on the rising edge of the bit; the two writes follow each other directly,
  // each with its own wait, and their results are not examined.
  link::RegisterTransactions& transactions = link_.transactions;
  transactions.ControlWord |= drive::control::kStartPulse;
  transactions.WriteControlWord();
  transactions.ControlWord &= ~uint32_t{drive::control::kStartPulse};
  transactions.WriteControlWord();
}

}  // namespace kv8::operation
