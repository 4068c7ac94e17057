/*
 * Builds the version line from values in Kv8Version.h, and tells whether the arguments request it.
 */
#include "version/ProgramVersion.h"

#include <algorithm>

#include "Kv8Version.h"

namespace kv8::version {

std::string VersionText() {
  return std::string(kProjectVersion) + " (" + kBuiltFrom + ")";
}

bool AsksForVersion(std::span<const std::string> arguments) {
  // Only an argument equal to "--version" counts; a prefix or a variant such as "--version=x" does
  // not.
  return std::ranges::find(arguments, "--version") != arguments.end();
}

void PrintVersion(std::ostream& out, std::string_view program) {
  out << program << ' ' << VersionText() << '\n';
}

}  // namespace kv8::version
