#pragma once

#include <optional>
#include <string_view>

#include "backup/FileProblem.h"
#include "backup/ParameterFile.h"

namespace kv8::backup {

struct FileReading {
  std::optional<ParameterFile> file;
  FileProblem problem;  // why there is no file
};

// Takes the text apart, or refuses it whole: a file that is not exactly the form this tool writes
// (comments, blanks and the order of keys aside) gives no values at all, so nothing of it can be
// written to a drive. Of several problems the one on the earliest line is named.
FileReading ParseParameterFile(std::string_view text);

}  // namespace kv8::backup
