/*
 * Sends the tool's motion target to the drive as one multi-register write, split into two 16-bit
 * words.
 */
#include "operation/TargetPosition.h"

#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"

namespace kv8::operation {

link::CommResult WriteTarget(link::RegisterTransactions& transactions, const MotionState& motion) {
  constexpr int32_t kRegisters = 2;
  constexpr int32_t kBytes = 4;
  const drive::WordPair words = drive::SplitLong(motion.Target);
  // The high half comes first, so it lands in the first register, kTargetPosition, and the low
  // half in the next.
  const int32_t values[kRegisters] = {words.high, words.low};
  return transactions.WriteRegisters(drive::holding::kTargetPosition, kRegisters, kBytes, values);
}

}  // namespace kv8::operation
