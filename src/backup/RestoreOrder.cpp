/*
 * Chooses the differing rows of a compare and their write order: sorted by register, then every
 * row whose limits hang on another parameter moves behind all rows that do not, each group keeping
 * its register order.
 */
#include "backup/RestoreOrder.h"

#include <algorithm>

#include "drive/HoldingRegisters.h"

namespace kv8::backup {

const drive::ParameterRow* LimitSource(const drive::ParameterRow& row) {
  switch (row.limits) {
    case drive::LimitRule::DeltaLimit:
    case drive::LimitRule::PresetLimit:
      return drive::FindParameterByRegister(drive::holding::kDistancePerRev);
    case drive::LimitRule::Fixed:
    case drive::LimitRule::None:
      break;
  }
  return nullptr;
}

std::vector<const drive::ParameterRow*> RestoreOrder(std::span<const CompareRow> rows) {
  std::vector<const drive::ParameterRow*> order;
  for (const CompareRow& compared : rows) {
    if (compared.differs) order.push_back(compared.row);
  }
  std::sort(
      order.begin(), order.end(),
      [](const drive::ParameterRow* a, const drive::ParameterRow* b) { return a->reg < b->reg; });
  // Each dependent row moves behind its source; one level is all the table has.
  std::stable_partition(order.begin(), order.end(), [](const drive::ParameterRow* row) {
    // Example: differing registers 9 (a delta), 3 and 12 sort to 3, 9, 12 and leave as 3, 12, 9.
    return LimitSource(*row) == nullptr;
  });
  return order;
}

}  // namespace kv8::backup
