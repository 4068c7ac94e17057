/*
 * Sets which table rows a parameter file holds, the range each value fits, and how a drive's
 * identity becomes a file header. FileParameters filters the parameter table by write operation
 * and keeps the table's order.
 */
#include "backup/ParameterFile.h"

#include <limits>

namespace kv8::backup {

bool InParameterFile(const drive::ParameterRow& row) {
  return row.write == drive::WriteOperation::WriteRegister ||
         row.write == drive::WriteOperation::WriteLongRegister;
}

std::vector<const drive::ParameterRow*> FileParameters() {
  std::vector<const drive::ParameterRow*> rows;
  for (const drive::ParameterRow& row : drive::kParameterTable) {
    if (InParameterFile(row)) rows.push_back(&row);
  }
  return rows;
}

int64_t RegisterMinimum(const drive::ParameterRow& row) {
  // A Word16 row fits 0 to 65535; any other width fits the full signed 32-bit range.
  return row.width == drive::ParameterWidth::Word16 ? 0 : std::numeric_limits<int32_t>::min();
}

int64_t RegisterMaximum(const drive::ParameterRow& row) {
  return row.width == drive::ParameterWidth::Word16 ? std::numeric_limits<uint16_t>::max()
                                                    : std::numeric_limits<int32_t>::max();
}

std::string SoftwareText(uint8_t major, uint8_t minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

DriveHeader HeaderOf(const drive::DriveIdentity& identity, int32_t variant) {
  // `saved` and `tool` stay at their defaults here.
  return {.model = identity.modelCode,
          .variant = variant,
          .hardware = identity.hardwareVersion,
          .software = SoftwareText(identity.softwareMajor, identity.softwareMinor)};
}

}  // namespace kv8::backup
