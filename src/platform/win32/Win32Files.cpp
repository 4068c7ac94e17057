#include <io.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Files.h"

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

// The file a save replaces (a symbolic link followed); empty when the save must be refused.
std::string SaveTargetOf(const std::string& path) {
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (link.type() == fs::file_type::not_found) return path;
  if (error) return {};
  fs::path target = path;
  if (fs::is_symlink(link)) {
    target = fs::canonical(path, error);
    if (error) return {};
  }
  return fs::is_regular_file(target, error) ? target.string() : std::string{};
}

}  // namespace

RegularFileContents ReadRegularFile(const std::string& path, size_t maxBytes) {
  RegularFileContents contents;
  std::error_code error;
  // Judged before opening: on Windows too a device name ("COM1", "CON") opens a device.
  if (!fs::is_regular_file(path, error)) return contents;
  const uintmax_t size = fs::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  if (error || !file) return contents;
  contents.opened = true;
  contents.size = static_cast<int64_t>(size);
  contents.bytes.resize(static_cast<size_t>(std::min<uintmax_t>(maxBytes, size)));
  file.read(reinterpret_cast<char*>(contents.bytes.data()),
            static_cast<std::streamsize>(contents.bytes.size()));
  contents.bytes.resize(static_cast<size_t>(file.gcount()));
  return contents;
}

bool SaveFileSafely(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string target = SaveTargetOf(path);
  if (target.empty() || fs::path(target).filename().empty()) return false;
  std::random_device random;
  const fs::path temporary = fs::path(target).parent_path() /
                             ("." + fs::path(target).filename().string() + "." +
                              std::to_string(random()) + std::to_string(random()) + ".tmp");
  {
    // "x": never an existing file, a second save running at the same time takes another name.
    OpenFile file(std::fopen(temporary.string().c_str(), "wbx"));
    if (file == nullptr) return false;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
        std::fflush(file.get()) == 0 &&
        FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())))) != 0;
    if (!written || std::fclose(file.release()) != 0) {
      std::remove(temporary.string().c_str());
      return false;
    }
  }
  if (!MoveFileExA(temporary.string().c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    std::remove(temporary.string().c_str());
    return false;
  }
  return true;
}

OpenFile OpenLogTarget(const std::string& path) {
  // A folder is refused; a pipe's client open does not block on Windows, and "NUL" or "CON" are
  // devices like /dev/null and a terminal.
  std::error_code error;
  if (fs::is_directory(path, error)) return nullptr;
  return OpenFile(std::fopen(path.c_str(), "wb"));
}

std::string MakeTemporaryFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) return {};
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path name = folder / (prefix + std::to_string(random()) + std::to_string(random()));
    // False when the name exists already: another try with another name.
    if (fs::create_directory(name, error)) return name.string();
    if (error) return {};
  }
  return {};
}

}  // namespace kv8::platform
