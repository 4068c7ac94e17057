#pragma once

#include "platform/HostInfo.h"

namespace kv8::platform {

// The computer's name as the kernel reports it (gethostname).
class PosixHostInfo final : public HostInfo {
 public:
  std::optional<std::string> ComputerName() const override;
};

}  // namespace kv8::platform
