#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kv8::version {

// The project version and the git revision it was built from: "0.1.0 (git 1a2b3c4d5e6f)"; from
// sources without git, the date of the changelog's newest entry instead:
// "0.1.0 (no git, changelog of 2026-12-14)".
std::string VersionText();

// True when the command line asks for the version ("--version" anywhere in it). The version
// wins over every other argument, so that it can be asked of a program whatever else is typed.
bool AsksForVersion(std::span<const std::string> arguments);

// The answer to --version: "PROGRAM VERSION", one line.
void PrintVersion(std::ostream& out, std::string_view program);

}  // namespace kv8::version
