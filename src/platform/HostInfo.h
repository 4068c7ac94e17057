#pragma once

#include <optional>
#include <string>

namespace kv8::platform {

class HostInfo {
 public:
  virtual ~HostInfo() = default;
  // The computer's name, or nothing when the system cannot tell it.
  virtual std::optional<std::string> ComputerName() const = 0;
};

class FixedHostInfo final : public HostInfo {
 public:
  explicit FixedHostInfo(std::optional<std::string> name) : name_(std::move(name)) {}
  std::optional<std::string> ComputerName() const override { return name_; }

 private:
  std::optional<std::string> name_;
};

}  // namespace kv8::platform
