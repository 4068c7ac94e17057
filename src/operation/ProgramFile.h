#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kv8::operation {

// One step of the position program as the program table and the program file hold it.
struct ProgramStep {
  int32_t quota = 0;  // target position, pulses
  int32_t wait = 0;   // seconds after arrival
  // Any non-zero value counts as enabled; the value itself is kept, so a file's 7 is saved as 7.
  uint32_t enabled = 0;

  bool operator==(const ProgramStep&) const = default;
};

inline constexpr size_t kProgramFileSteps = 4;
inline constexpr size_t kProgramRecordBytes = 12;
inline constexpr size_t kProgramFileBytes = kProgramFileSteps * kProgramRecordBytes;

using ProgramFileSteps = std::array<ProgramStep, kProgramFileSteps>;
using ProgramFileBytes = std::array<uint8_t, kProgramFileBytes>;

// The .prg file: steps 1 to 4 in order, each record quota, wait, enabled as little-endian 32-bit
// fields, no header and no check value.
ProgramFileBytes EncodeProgramFile(const ProgramFileSteps& steps);
// Only the first 48 bytes count; fewer cannot hold four steps and are refused, so a short file
// changes nothing instead of mixing its steps with older ones.
std::optional<ProgramFileSteps> DecodeProgramFile(std::span<const uint8_t> bytes);

// False when the file cannot be written. Saved as every file of the tool is: onto a regular file
// (through a symbolic link too) or a new name, replacing it whole or not at all.
bool SaveProgramFile(const std::string& path, const ProgramFileSteps& steps);
// Nothing when the file is no regular file, cannot be read, is shorter than a program or holds a
// negative wait, which the panel refuses when typed and which would never end its step.
std::optional<ProgramFileSteps> LoadProgramFile(const std::string& path);

}  // namespace kv8::operation
