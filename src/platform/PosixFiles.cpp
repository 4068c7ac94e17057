#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/Files.h"

namespace kv8::platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, reporting whether the last writes were accepted.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The file a save replaces, with its permissions; empty when the save must be refused.
struct SaveTarget {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
};

SaveTarget ResolveSaveTarget(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    // A new name; a missing folder fails when the temporary file is made.
    return errno == ENOENT ? SaveTarget{path} : SaveTarget{};
  }
  std::string target = path;
  if (S_ISLNK(status.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return {};
    target = resolved;
    if (::stat(target.c_str(), &status) != 0) return {};
  }
  if (!S_ISREG(status.st_mode)) return {};
  return {target, true, static_cast<mode_t>(status.st_mode & 07777)};
}

// Hidden, in the target's folder (a rename does not cross file systems), and never an existing
// file: a second save running at the same time takes another name.
std::string TemporaryBeside(const std::filesystem::path& target, int& fd) {
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string tag = std::to_string(random()) + std::to_string(random());
    const std::filesystem::path name =
        target.parent_path() / ("." + target.filename().string() + "." + tag + ".tmp");
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return name.string();
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

RegularFileContents ReadRegularFile(const std::string& path, size_t maxBytes) {
  RegularFileContents contents;
  struct stat status {};
  // Judged before opening: opening a pipe or a device is already the harm.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return contents;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // Judged again on what opened, in case the name was changed meanwhile.
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return contents;
  }
  contents.opened = true;
  contents.size = static_cast<int64_t>(status.st_size);
  contents.bytes.resize(std::min<size_t>(maxBytes, static_cast<size_t>(status.st_size)));
  size_t done = 0;
  while (done < contents.bytes.size()) {
    const ssize_t got =
        ::read(fd.Get(), contents.bytes.data() + done, contents.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  contents.bytes.resize(done);
  return contents;
}

bool SaveFileSafely(const std::string& path, std::span<const uint8_t> bytes) {
  const SaveTarget target = ResolveSaveTarget(path);
  if (target.path.empty() || std::filesystem::path(target.path).filename().empty()) return false;
  int temporaryFd = -1;
  const std::string temporary = TemporaryBeside(target.path, temporaryFd);
  if (temporary.empty()) return false;
  Descriptor fd(temporaryFd);
  bool saved = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  // The replaced file keeps who may read and write it.
  if (saved && target.exists) saved = ::fchmod(fd.Get(), target.mode) == 0;
  saved = fd.Close() && saved;
  if (saved) saved = ::rename(temporary.c_str(), target.path.c_str()) == 0;
  if (!saved) ::unlink(temporary.c_str());
  return saved;
}

OpenFile OpenLogTarget(const std::string& path) {
  const auto allowed = [](mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode); };
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !allowed(status.st_mode)) return nullptr;
  // Not blocking even if a pipe took the name meanwhile: without a reader the open fails.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !allowed(status.st_mode)) return nullptr;
  if (S_ISREG(status.st_mode) && ::ftruncate(fd.Get(), 0) != 0) return nullptr;
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
  std::FILE* file = ::fdopen(fd.Get(), "wb");
  if (file == nullptr) return nullptr;
  fd.Release();
  return OpenFile(file);
}

std::string MakeTemporaryFolder(const std::string& prefix) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (folder / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace kv8::platform
