#pragma once

#include <span>
#include <vector>

#include "backup/ParameterCompare.h"

namespace kv8::backup {

// The parameter whose value sets this row's Min and Max (DistancePerRev for the soft-limit
// deltas), or null.
const drive::ParameterRow* LimitSource(const drive::ParameterRow& row);

// The differing parameters in the order a restore writes them: register order, except that a
// parameter whose limits depend on another is written after that one. A drive may judge a value
// against the limits of the moment it arrives, and a delta meant for the file's DistancePerRev
// must not be refused for the drive's old one.
std::vector<const drive::ParameterRow*> RestoreOrder(std::span<const CompareRow> rows);

}  // namespace kv8::backup
