#pragma once

#include <optional>
#include <string>

#include "platform/SimulatorLinks.h"

namespace kv8::sim {

// A symbolic link that names the simulator's port while the simulator runs, in the folder the
// tool's port listing reads, with the lock beside it that marks it live. Removed again when this
// object goes, unless someone else has taken the name over meanwhile.
class PublishedLink {
 public:
  // Publishes `target` at `path`, or without a path at the first free "kv8-sim-N" (N from 0) in
  // `folder`. A link left behind by a simulator that has ended (however it ended) is removed; one
  // of a running simulator is left alone. Nothing on failure, with the reason in `error`.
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
  PublishedLink(std::string path, std::string target, platform::SimulatorLinkLock lock)
      : path_(std::move(path)), target_(std::move(target)), lock_(std::move(lock)) {}

  std::string path_;
  std::string target_;
  // Declared last: released only after the destructor has removed the link.
  platform::SimulatorLinkLock lock_;
};

}  // namespace kv8::sim
