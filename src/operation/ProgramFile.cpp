#include "operation/ProgramFile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace kv8::operation {
namespace {

constexpr size_t kFieldBytes = 4;

void PutField(uint32_t value, uint8_t* out) {
  for (size_t i = 0; i < kFieldBytes; ++i)
    out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetField(const uint8_t* in) {
  uint32_t value = 0;
  for (size_t i = 0; i < kFieldBytes; ++i)
    value |= uint32_t{in[i]} << (8 * i);
  return value;
}

// Hidden, in the target's folder (a rename does not cross file systems), and unlikely to meet a
// file of the user's or of a second save running at the same time.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device random;
  const auto tag = std::to_string(random()) + std::to_string(random());
  return target.parent_path() / ("." + target.filename().string() + "." + tag + ".tmp");
}

bool WriteWhole(const std::filesystem::path& path, const ProgramFileBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

ProgramFileBytes EncodeProgramFile(const ProgramFileSteps& steps) {
  ProgramFileBytes bytes{};
  for (size_t step = 0; step < kProgramFileSteps; ++step) {
    uint8_t* record = bytes.data() + step * kProgramRecordBytes;
    PutField(static_cast<uint32_t>(steps[step].quota), record);
    PutField(static_cast<uint32_t>(steps[step].wait), record + kFieldBytes);
    PutField(steps[step].enabled, record + 2 * kFieldBytes);
  }
  return bytes;
}

std::optional<ProgramFileSteps> DecodeProgramFile(std::span<const uint8_t> bytes) {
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
  const std::filesystem::path target(path);
  if (target.filename().empty()) return false;
  const std::filesystem::path temporary = TemporaryBeside(target);
  std::error_code error;
  if (WriteWhole(temporary, EncodeProgramFile(steps))) {
    std::filesystem::rename(temporary, target, error);
    if (!error) return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

std::optional<ProgramFileSteps> LoadProgramFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ProgramFileBytes bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto count = static_cast<size_t>(in.gcount());
  return DecodeProgramFile(std::span<const uint8_t>(bytes.data(), count));
}

}  // namespace kv8::operation
