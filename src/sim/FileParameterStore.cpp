/*
 * Keeps a parameter set as text lines. Load starts from the defaults and overlays every line that
 * parses, so a missing or partly bad file still gives a full set; a file that cannot be opened
 * gives nothing. Save writes a temporary file beside the target and renames it over the target.
 */
#include "sim/FileParameterStore.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/NumberText.h"

namespace kv8::sim {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A line of only spaces, tabs and carriage returns trims to empty.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<ParameterSet> FileParameterStore::Load() {
  std::ifstream file(path_);
  if (!file) return std::nullopt;
  ParameterSet parameters = DefaultParameters();
  std::string line;
  // Bounded: a huge file without line ends is not read whole into memory.
  int linesLeft = 1000;
  // Only the first 1000 lines are read; any later lines are ignored.
  while (linesLeft-- > 0 && std::getline(file, line)) {
    std::string_view text = line;
    // The comment is cut before splitting, so "5 100 # note" sets register 5 to 100. A line with a
    // single token is skipped.
    text = Trim(text.substr(0, text.find('#')));
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) continue;
    // The register must lie within the set and the value within 16 bits; a line failing either
    // keeps the default.
    const auto reg = platform::ParseNumberText(Trim(text.substr(0, space)), 0,
                                               static_cast<int64_t>(parameters.size()) - 1);
    const auto value = platform::ParseNumberText(Trim(text.substr(space)), 0, 0xFFFF);
    if (!reg || !value) continue;
    parameters[static_cast<size_t>(*reg)] = static_cast<uint16_t>(*value);
  }
  return parameters;
}

bool FileParameterStore::Save(const ParameterSet& parameters) {
  const std::string temporary = path_ + ".new";
  {
    std::ofstream file(temporary, std::ios::trunc);
    if (!file) return false;
    file << "# kv8-sim stored parameters: holding register and value\n";
    for (size_t reg = 0; reg < parameters.size(); ++reg) {
      file << reg << ' ' << parameters[reg] << '\n';
    }
    // Flushing and checking the stream means a failed write returns false before the rename,
    // leaving the old file in place.
    file.flush();
    if (!file) return false;
  }
  std::error_code error;
  // The error_code overload reports a failed rename as false instead of throwing.
  std::filesystem::rename(temporary, path_, error);
  return !error;
}

}  // namespace kv8::sim
