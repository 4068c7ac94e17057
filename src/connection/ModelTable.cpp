/*
 * Looks up a drive model by its code: the first matching table row, or nothing.
 */
#include "connection/ModelTable.h"

namespace kv8::connection {

std::optional<ModelRow> FindModel(int modelCode) {
  for (const ModelRow& row : kModelTable) {
    if (row.modelCode == modelCode) return row;
  }
  return std::nullopt;
}

}  // namespace kv8::connection
