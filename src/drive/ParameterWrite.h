#pragma once

#include <cstdint>

#include "drive/ParameterTable.h"
#include "link/RegisterTransactions.h"

namespace kv8::drive {

// A one-register parameter holds 0 to 65535; a wider value would go out as its low 16 bits. A
// two-register parameter takes every 32-bit value.
inline constexpr int32_t kWord16Max = 0xFFFF;
bool FitsRegister(const ParameterRow& row, int32_t value);

struct ParameterWriteResult {
  enum class Refusal : uint8_t {
    None,
    ReadOnly,    // the parameter is read and shown only
    DoesNotFit,  // see FitsRegister
  };
  Refusal refusal = Refusal::None;
  // The line's result when not refused (for the preset its write's and its pulse's, ORed).
  link::CommResult result = link::kNotConnected;

  bool Refused() const { return refusal != Refusal::None; }
  bool Good() const { return !Refused() && result == link::kCommOk; }
};

// A new value for one parameter, exactly as given or not at all: FC 06 for a one-register
// parameter, FC 16 for a two-register one, and after the preset's write the PresetLoad pulse,
// which goes whatever became of the write. A refused value sends nothing. No read-back: the
// drive's verdict comes with the next read of the set.
ParameterWriteResult WriteParameter(link::RegisterTransactions& transactions,
                                    const ParameterRow& row, int32_t value);

}  // namespace kv8::drive
