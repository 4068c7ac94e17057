#pragma once

#include <string>
#include <string_view>

#include "backup/ParameterFile.h"
#include "backup/ParameterFileReader.h"
#include "backup/TextLanguage.h"

namespace kv8::backup {

// A parameter file is a few kilobytes; anything far larger is refused unread.
inline constexpr size_t kMaxParameterFileBytes = 65536;

// Through the tool's one safe save: a failure leaves the old file whole. False when nothing was
// saved.
bool SaveParameterFile(const std::string& path, const ParameterFile& file, TextLanguage language,
                       std::string_view modelName);

// Only a regular file is opened, so a named pipe or a device never blocks the caller.
FileReading LoadParameterFile(const std::string& path);

}  // namespace kv8::backup
