#pragma once

#include <span>
#include <string>

#include "backup/ParameterCompare.h"
#include "backup/TextLanguage.h"

namespace kv8::backup {

// Whether a file belongs to the connected drive. Unlike a bad file, both can be overridden: the
// technician may restore another model's or variant's file after confirming it, and a file of
// another software version is only worth a warning.
struct DriveMatch {
  bool otherDrive = false;     // another model code or variant
  bool otherSoftware = false;  // another software version
};

DriveMatch MatchDrive(std::span<const HeaderDifference> differences);

// A file of another drive is restored only when the technician confirmed it (in the window, or
// kv8ctl's --force).
bool MayRestore(const DriveMatch& match, bool otherDriveConfirmed);

// The note for the technician, empty for the same drive: the refusal (or what to confirm) for
// another drive, the warning for another software version.
std::string DriveMatchNote(const DriveMatch& match, TextLanguage language);

// One line per header difference: "Model: drive 17, file 16".
std::string HeaderDifferenceText(const HeaderDifference& difference, TextLanguage language);

}  // namespace kv8::backup
