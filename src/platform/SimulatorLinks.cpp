/*
 * Lets a simulator mark its published port links as live, and lets the listing and the open path
 * tell live links from stale ones. Acquire takes a non-blocking exclusive flock on "<link>.lock"
 * and keeps that descriptor for as long as the object lives. IsLiveSimulatorLink probes the same
 * file with a non-blocking shared flock, which fails while another descriptor holds the exclusive
 * lock. IsStaleSimulatorLink combines that probe with whether the lock file exists or the link
 * lies in the simulator folder.
 */
#include "platform/SimulatorLinks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

bool IsSymlink(const std::string& path) {
  std::error_code error;
  // An error from symlink_status counts as "not a link".
  return fs::is_symlink(fs::symlink_status(path, error)) && !error;
}

}  // namespace

std::string SimulatorLinkFolder() {
  // An empty XDG_RUNTIME_DIR counts as unset, as in the shell's ${XDG_RUNTIME_DIR:-/tmp}.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const std::string base = (runtimeDir != nullptr && *runtimeDir != '\0') ? runtimeDir : "/tmp";
  return base + "/kv8-sim";
}

std::string SimulatorLinkLockPath(const std::string& linkPath) {
  return linkPath + ".lock";
}

std::optional<SimulatorLinkLock> SimulatorLinkLock::Acquire(const std::string& linkPath) {
  const std::string path = SimulatorLinkLockPath(linkPath);
  // With O_NOFOLLOW, a symbolic link at the lock path makes the open fail instead of creating or
  // locking its target.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return std::nullopt;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  // The pid is for the person looking; the lock alone decides, so a failed write changes nothing.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool recorded =
      ::ftruncate(fd, 0) == 0 &&
      ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
  return SimulatorLinkLock(path, fd);
}

SimulatorLinkLock::SimulatorLinkLock(SimulatorLinkLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
  other.fd_ = -1;
}

SimulatorLinkLock::~SimulatorLinkLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no one finds it free in between.
  ::unlink(path_.c_str());
  ::close(fd_);
}

bool IsLiveSimulatorLink(const std::string& linkPath) {
  const int fd = ::open(SimulatorLinkLockPath(linkPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A shared lock that cannot be taken means another descriptor holds it exclusively; a shared
  // lock that is taken is dropped again by the close.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

bool IsStaleSimulatorLink(const std::string& path, const std::string& simulatorFolder) {
  if (!IsSymlink(path) || IsLiveSimulatorLink(path)) return false;
  std::error_code error;
  // A lock file that is there but free makes the link stale wherever it lies.
  if (fs::exists(fs::symlink_status(SimulatorLinkLockPath(path), error))) return true;
  // Without a lock file, only a link whose parent folder resolves to the simulator folder is
  // stale; any resolution error gives false.
  const fs::path folder = fs::weakly_canonical(simulatorFolder, error);
  return !error && fs::weakly_canonical(fs::path(path).parent_path(), error) == folder && !error;
}

}  // namespace kv8::platform
