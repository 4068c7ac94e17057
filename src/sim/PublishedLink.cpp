#include "sim/PublishedLink.h"

#include <filesystem>
#include <system_error>

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 100;

// Free: nothing there, or a link whose pseudo-terminal is gone.
bool IsFree(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || status.type() == fs::file_type::not_found) return true;
  return status.type() == fs::file_type::symlink && !fs::exists(path, error) && !error;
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
    if (!Link(target, *path, error)) return std::nullopt;
    return PublishedLink(*path, target);
  }
  fs::create_directories(folder, code);
  if (code) {
    error = "cannot create the folder " + folder;
    return std::nullopt;
  }
  for (int n = 0; n < kMaxLinks; ++n) {
    const fs::path candidate = fs::path(folder) / ("kv8-sim-" + std::to_string(n));
    if (!IsFree(candidate)) continue;
    if (!Link(target, candidate, error)) return std::nullopt;
    return PublishedLink(candidate.string(), target);
  }
  error = "no free link name in " + folder;
  return std::nullopt;
}

PublishedLink::PublishedLink(PublishedLink&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)) {
  other.path_.clear();
}

PublishedLink::~PublishedLink() {
  if (path_.empty()) return;
  std::error_code code;
  if (fs::read_symlink(path_, code) == fs::path(target_) && !code) fs::remove(path_, code);
}

}  // namespace kv8::sim
