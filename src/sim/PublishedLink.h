#pragma once

#include <optional>
#include <string>

namespace kv8::sim {

// A symbolic link that names the simulator's port while the simulator runs, in the folder the
// tool's port listing reads. Removed again when this object goes, unless someone else has taken
// the name over meanwhile.
class PublishedLink {
 public:
  // Publishes `target` at `path`, or without a path at the first free "kv8-sim-N" (N from 0) in
  // `folder`; a link left behind by a simulator that has ended is free. Nothing on failure, with
  // the reason in `error`.
  static std::optional<PublishedLink> Publish(const std::string& target,
                                              const std::optional<std::string>& path,
                                              const std::string& folder, std::string& error);

  PublishedLink(PublishedLink&& other) noexcept;
  PublishedLink& operator=(PublishedLink&&) = delete;
  PublishedLink(const PublishedLink&) = delete;
  PublishedLink& operator=(const PublishedLink&) = delete;
  ~PublishedLink();

  const std::string& Path() const { return path_; }

 private:
  PublishedLink(std::string path, std::string target)
      : path_(std::move(path)), target_(std::move(target)) {}

  std::string path_;
  std::string target_;
};

}  // namespace kv8::sim
