/*
 * Converts the four program steps to and from the 48-byte .prg layout and reads or writes that
 * layout through the platform file helpers. Loading decodes what the file gives and refuses the
 * whole program if any wait is negative; saving encodes and hands the bytes over in one call.
 */
#include "operation/ProgramFile.h"

#include <algorithm>

#include "platform/Files.h"

namespace kv8::operation {
namespace {

constexpr size_t kFieldBytes = 4;

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void PutField(uint32_t value, uint8_t* out) {
  for (size_t i = 0; i < kFieldBytes; ++i)
    out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Puts the bytes back in the same order, so GetField reverses PutField for every 32-bit value.
uint32_t GetField(const uint8_t* in) {
  uint32_t value = 0;
  for (size_t i = 0; i < kFieldBytes; ++i)
    value |= uint32_t{in[i]} << (8 * i);
  return value;
}

}  // namespace

ProgramFileBytes EncodeProgramFile(const ProgramFileSteps& steps) {
  ProgramFileBytes bytes{};
  for (size_t step = 0; step < kProgramFileSteps; ++step) {
    uint8_t* record = bytes.data() + step * kProgramRecordBytes;
    // Signed values go through their 32-bit pattern: a quota of -1 is written as FF FF FF FF and
    // read back as -1 by the cast in DecodeProgramFile.
    PutField(static_cast<uint32_t>(steps[step].quota), record);
    PutField(static_cast<uint32_t>(steps[step].wait), record + kFieldBytes);
    PutField(steps[step].enabled, record + 2 * kFieldBytes);
  }
  return bytes;
}

std::optional<ProgramFileSteps> DecodeProgramFile(std::span<const uint8_t> bytes) {
  // Bytes beyond the first 48 are ignored.
  if (bytes.size() < kProgramFileBytes) return std::nullopt;
  ProgramFileSteps steps{};
  for (size_t step = 0; step < kProgramFileSteps; ++step) {
    const uint8_t* record = bytes.data() + step * kProgramRecordBytes;
    steps[step].quota = static_cast<int32_t>(GetField(record));
    steps[step].wait = static_cast<int32_t>(GetField(record + kFieldBytes));
    steps[step].enabled = GetField(record + 2 * kFieldBytes);
  }
  return steps;
}

bool SaveProgramFile(const std::string& path, const ProgramFileSteps& steps) {
  return platform::SaveFileSafely(path, EncodeProgramFile(steps));
}

std::optional<ProgramFileSteps> LoadProgramFile(const std::string& path) {
  const platform::RegularFileContents contents = platform::ReadRegularFile(path, kProgramFileBytes);
  if (!contents.opened) return std::nullopt;
  std::optional<ProgramFileSteps> steps = DecodeProgramFile(contents.bytes);
  // One negative wait refuses the entire file, so no step of it reaches the table.
  if (steps && std::ranges::any_of(*steps, [](const ProgramStep& step) { return step.wait < 0; })) {
    return std::nullopt;
  }
  return steps;
}

}  // namespace kv8::operation
