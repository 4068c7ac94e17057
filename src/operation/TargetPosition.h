#pragma once

#include <cstdint>

#include "link/CommResult.h"
#include "link/RegisterTransactions.h"
#include "operation/MotionState.h"

namespace kv8::operation {

// Writes the tool's Target to the drive's TargetPosition (holding 43 high word, 44 low word)
// with one FC 16 request; no caller examines the result.
link::CommResult WriteTarget(link::RegisterTransactions& transactions, const MotionState& motion);

}  // namespace kv8::operation
