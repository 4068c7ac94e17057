#pragma once

#include <cstdint>

#include "drive/ParameterState.h"
#include "drive/ParameterTable.h"
#include "drive/ParameterValues.h"

// The tool's copy of the drive's parameters kept by the parameter table alone, so that whatever
// reads or writes the set (a panel, a restore) keeps it the same way.
namespace kv8::drive {

// After a register write, answered or not: the mirror takes the value asked for when `reg` is a
// parameter's first register (a one-register slot keeps it as given, beyond 16 bits too) and
// gives back that parameter's row; for any other register it is left alone and null comes back.
const ParameterRow* UpdateParameterMirror(ParameterState& state, int32_t reg, int32_t value);
// After a good block read: every parameter's slots.
void UpdateParameterMirror(ParameterState& state, const ParameterValues& values);
// A parameter's value from its slots, a two-register one as one signed value.
int32_t MirrorValue(const ParameterState& state, const ParameterRow& row);

}  // namespace kv8::drive
