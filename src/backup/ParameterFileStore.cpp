/*
 * Links a parameter file's text form to disk. Saving renders the text and writes it through the
 * platform's safe save. Loading reads at most kMaxParameterFileBytes and hands the bytes to
 * ParseParameterFile.
 */
#include "backup/ParameterFileStore.h"

#include <span>

#include "backup/ParameterFileText.h"
#include "platform/Files.h"

namespace kv8::backup {

bool SaveParameterFile(const std::string& path, const ParameterFile& file, TextLanguage language,
                       std::string_view modelName) {
  const std::string text = ParameterFileText(file, language, modelName);
  return platform::SaveFileSafely(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

FileReading LoadParameterFile(const std::string& path) {
  const platform::RegularFileContents contents =
      platform::ReadRegularFile(path, kMaxParameterFileBytes);
  if (!contents.opened) return {.file = std::nullopt, .problem = {.fault = FileFault::NotOpened}};
  // A reported size above the cap refuses the file as too large before any parsing.
  if (contents.size > static_cast<int64_t>(kMaxParameterFileBytes)) {
    return {.file = std::nullopt, .problem = {.fault = FileFault::TooLarge}};
  }
  return ParseParameterFile(std::string_view(reinterpret_cast<const char*>(contents.bytes.data()),
                                             contents.bytes.size()));
}

}  // namespace kv8::backup
