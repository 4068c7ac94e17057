#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backup/ParameterFile.h"
#include "drive/ParameterValues.h"

namespace kv8::backup {

enum class HeaderField : uint8_t { Model, Variant, Software };

struct HeaderDifference {
  HeaderField field;
  std::string drive;  // as the file would write it: "16", "1.5"
  std::string file;
};

struct CompareRow {
  const drive::ParameterRow* row = nullptr;
  int32_t driveValue = 0;
  int32_t fileValue = 0;
  // The panel's Min and Max that the file value meets when a restore writes it (those of the
  // DistancePerRev the drive then has).
  int64_t minimum = 0;
  int64_t maximum = 0;
  bool differs = false;
  bool outsideLimits = false;  // the file value, against minimum and maximum
};

struct Comparison {
  std::vector<HeaderDifference> header;  // model, variant, software; shown first
  std::vector<CompareRow> parameters;    // every parameter of the file, in register order
};

// `driveHeader.saved` and `.tool` are not compared: they say when and by what a file was saved.
Comparison CompareWithFile(const DriveHeader& driveHeader,
                           const drive::ParameterValues& driveValues, const ParameterFile& file);

// The DistancePerRev the drive has once a restore wrote DistancePerRev: the file's, unless the
// drive will refuse it for being outside its limits.
int32_t DistancePerRevAfterRestore(const drive::ParameterValues& driveValues,
                                   const drive::ParameterValues& fileValues);

}  // namespace kv8::backup
