#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drive/DriveReads.h"
#include "drive/ParameterTable.h"
#include "drive/ParameterValues.h"

// A drive's parameter set as the parameter file holds it: who it was saved from, and the value
// of every parameter a restore may write.
namespace kv8::backup {

// The only form this tool writes; a file of a later form is refused rather than half understood.
inline constexpr int64_t kParameterFileFormat = 1;

struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The file's [drive] table.
struct DriveHeader {
  int32_t model = 0;  // the model code the drive reports
  int32_t variant = 0;
  int32_t hardware = 0;
  std::string software{};  // "major.minor"
  LocalDateTime saved{};   // the computer's local time
  std::string tool{};      // version and revision of the tool that saved the file

  friend bool operator==(const DriveHeader&, const DriveHeader&) = default;
};

struct ParameterFile {
  DriveHeader drive;
  drive::ParameterValues parameters;

  friend bool operator==(const ParameterFile&, const ParameterFile&) = default;
};

// What the file holds: the parameters written like a typed value. Not the preset, a one-shot
// command that sets the position, nor the values the drive only reports.
bool InParameterFile(const drive::ParameterRow& row);
// Those rows, in register order.
std::vector<const drive::ParameterRow*> FileParameters();

// The range a value of this row fits: a one-register parameter 0 to 65535, a two-register one
// any signed 32-bit value.
int64_t RegisterMinimum(const drive::ParameterRow& row);
int64_t RegisterMaximum(const drive::ParameterRow& row);

// The software version as the file writes it: "1.5".
std::string SoftwareText(uint8_t major, uint8_t minor);

// The connected drive as a file's header describes it; `saved` and `tool` are the saver's to set.
DriveHeader HeaderOf(const drive::DriveIdentity& identity, int32_t variant);

}  // namespace kv8::backup
