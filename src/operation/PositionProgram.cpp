#include "operation/PositionProgram.h"

#include "drive/ControlPulse.h"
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
  drive::PulseControlBit(link_.transactions, drive::control::kStartPulse);
}

}  // namespace kv8::operation
