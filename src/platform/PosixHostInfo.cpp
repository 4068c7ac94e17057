#include "platform/PosixHostInfo.h"

#include <unistd.h>

#include <array>
#include <climits>

namespace kv8::platform {

std::optional<std::string> PosixHostInfo::ComputerName() const {
  std::array<char, HOST_NAME_MAX + 1> name{};
  if (gethostname(name.data(), name.size()) != 0) return std::nullopt;
  // A name that filled the buffer need not be terminated.
  name.back() = '\0';
  std::string result(name.data());
  if (result.empty()) return std::nullopt;
  return result;
}

}  // namespace kv8::platform
