/*
 * Searches the table in order and returns a copy of the first row whose code matches, or nothing.
 */
#include "drive/ModelTable.h"

namespace kv8::drive {

std::optional<ModelRow> FindModel(int modelCode) {
  for (const ModelRow& row : kModelTable) {
    if (row.modelCode == modelCode) return row;
  }
  return std::nullopt;
}

}  // namespace kv8::drive
