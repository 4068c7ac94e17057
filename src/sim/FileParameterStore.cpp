#include "sim/FileParameterStore.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace kv8::sim {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool ParseNumber(std::string_view text, uint32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<ParameterSet> FileParameterStore::Load() {
  std::ifstream file(path_);
  if (!file) return std::nullopt;
  ParameterSet parameters = DefaultParameters();
  std::string line;
  // Bounded: a huge file without line ends is not read whole into memory.
  int linesLeft = 1000;
  while (linesLeft-- > 0 && std::getline(file, line)) {
    std::string_view text = line;
    text = Trim(text.substr(0, text.find('#')));
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) continue;
    uint32_t reg = 0;
    uint32_t value = 0;
    if (!ParseNumber(Trim(text.substr(0, space)), reg) ||
        !ParseNumber(Trim(text.substr(space)), value) || reg >= parameters.size() ||
        value > 0xFFFF) {
      continue;
    }
    parameters[reg] = static_cast<uint16_t>(value);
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
    file.flush();
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path_, error);
  return !error;
}

}  // namespace kv8::sim
