#pragma once

#include <cstdint>

#include "link/RegisterTransactions.h"

namespace kv8::drive {

// A one-shot command: the bit set in the control-word image and written, then cleared and
// written. The drive acts on the rising edge; the two writes follow each other directly, each
// with its own wait, whatever the first one's result. Returns both results ORed: kCommOk when
// the drive echoed both writes.
link::CommResult PulseControlBit(link::RegisterTransactions& transactions, uint16_t controlBit);

}  // namespace kv8::drive
