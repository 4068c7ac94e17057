#include "sim/PublishedLink.h"

#include <filesystem>
#include <system_error>

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 100;

// A stale link is removed first; a name is free when nothing is left there. Whether a running
// simulator is just publishing it is for the lock to say.
bool IsFree(const fs::path& path, const std::string& folder) {
  std::error_code error;
  if (platform::IsStaleSimulatorLink(path.string(), folder)) fs::remove(path, error);
  const fs::file_status status = fs::symlink_status(path, error);
  return error || status.type() == fs::file_type::not_found;
}

bool Link(const std::string& target, const fs::path& path, std::string& error) {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(path, code);
  if (!code && status.type() != fs::file_type::not_found &&
      status.type() != fs::file_type::symlink) {
    error = path.string() + " exists and is no link";
    return false;
  }
  // A new link beside the old one, renamed over it: the name never leads nowhere.
  const fs::path temporary = path.string() + ".new-" + fs::path(target).filename().string();
  fs::remove(temporary, code);
  fs::create_symlink(target, temporary, code);
  if (!code) fs::rename(temporary, path, code);
  if (code) {
    fs::remove(temporary, code);
    error = "cannot create the link " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::optional<PublishedLink> PublishedLink::Publish(const std::string& target,
                                                    const std::optional<std::string>& path,
                                                    const std::string& folder, std::string& error) {
  std::error_code code;
  if (path) {
    const fs::path parent = fs::path(*path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, code);
    std::optional<platform::SimulatorLinkLock> lock = platform::SimulatorLinkLock::Acquire(*path);
    if (!lock) {
      error = "another kv8-sim publishes " + *path;
      return std::nullopt;
    }
    if (!Link(target, *path, error)) return std::nullopt;
    return PublishedLink(*path, target, std::move(*lock));
  }
  fs::create_directories(folder, code);
  if (code) {
    error = "cannot create the folder " + folder;
    return std::nullopt;
  }
  for (int n = 0; n < kMaxLinks; ++n) {
    const fs::path candidate = fs::path(folder) / ("kv8-sim-" + std::to_string(n));
    if (!IsFree(candidate, folder)) continue;
    // Another simulator starting at the same time may take the name first.
    std::optional<platform::SimulatorLinkLock> lock =
        platform::SimulatorLinkLock::Acquire(candidate.string());
    if (!lock) continue;
    if (!Link(target, candidate, error)) return std::nullopt;
    return PublishedLink(candidate.string(), target, std::move(*lock));
  }
  error = "no free link name in " + folder;
  return std::nullopt;
}

PublishedLink::PublishedLink(PublishedLink&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      lock_(std::move(other.lock_)) {
  other.path_.clear();
}

PublishedLink::~PublishedLink() {
  if (path_.empty()) return;
  std::error_code code;
  if (fs::read_symlink(path_, code) == fs::path(target_) && !code) fs::remove(path_, code);
}

}  // namespace kv8::sim
