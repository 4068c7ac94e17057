/*
 * Compares a drive's header and values with a file's, and judges each file value against the
 * limits it would meet once restored. CompareWithFile first collects header differences as text.
 * It then computes limit tables from the DistancePerRev the restore would leave, and walks the
 * file's parameters in register order.
 */
#include "backup/ParameterCompare.h"

#include "drive/HoldingRegisters.h"
#include "drive/ParameterLimits.h"

namespace kv8::backup {
namespace {

const drive::ParameterRow& DistancePerRevRow() {
  // The parameter table must hold a row for kDistancePerRev, because the lookup's result is
  // dereferenced.
  return *drive::FindParameterByRegister(drive::holding::kDistancePerRev);
}

void AddIfDifferent(std::vector<HeaderDifference>& differences, HeaderField field,
                    std::string drive, std::string file) {
  // Equal texts add nothing, so an empty list means the same model, variant and software.
  if (drive != file) differences.push_back({field, std::move(drive), std::move(file)});
}

}  // namespace

int32_t DistancePerRevAfterRestore(const drive::ParameterValues& driveValues,
                                   const drive::ParameterValues& fileValues) {
  const drive::ParameterRow& row = DistancePerRevRow();
  const int32_t fromFile = fileValues.At(row);
  // A file value outside the row's own min and max leaves the drive's current value in place.
  return fromFile >= row.min && fromFile <= row.max ? fromFile : driveValues.At(row);
}

Comparison CompareWithFile(const DriveHeader& driveHeader,
                           const drive::ParameterValues& driveValues, const ParameterFile& file) {
  Comparison comparison;
  AddIfDifferent(comparison.header, HeaderField::Model, std::to_string(driveHeader.model),
                 std::to_string(file.drive.model));
  AddIfDifferent(comparison.header, HeaderField::Variant, std::to_string(driveHeader.variant),
                 std::to_string(file.drive.variant));
  AddIfDifferent(comparison.header, HeaderField::Software, driveHeader.software,
                 file.drive.software);

  // The limits depend on DistancePerRev, so they come from the value the drive holds after the
  // restore, not its present one.
  const drive::LimitTables limits =
      drive::ComputeParameterLimits(DistancePerRevAfterRestore(driveValues, file.parameters));
  for (const drive::ParameterRow* row : FileParameters()) {
    // The register number is the index into both limit tables.
    const auto slot = static_cast<size_t>(row->reg);
    CompareRow compared{.row = row,
                        .driveValue = driveValues.At(*row),
                        .fileValue = file.parameters.At(*row),
                        .minimum = limits.minimum[slot],
                        .maximum = limits.maximum[slot]};
    compared.differs = compared.driveValue != compared.fileValue;
    compared.outsideLimits =
        compared.fileValue < compared.minimum || compared.fileValue > compared.maximum;
    comparison.parameters.push_back(compared);
  }
  return comparison;
}

}  // namespace kv8::backup
