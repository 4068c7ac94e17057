#pragma once

#include <string>
#include <string_view>

#include "backup/ParameterFile.h"
#include "backup/TextLanguage.h"

namespace kv8::backup {

// The file's text: valid TOML in one fixed order, so that two files of the same set differ only
// in `saved` and a technician can diff them. Every value is a decimal integer or a quoted text;
// the comments (the model's name, each parameter's unit and caption) are in `language` and no
// reader needs them. `modelName` empty: no comment after the model code.
std::string ParameterFileText(const ParameterFile& file, TextLanguage language,
                              std::string_view modelName);

}  // namespace kv8::backup
