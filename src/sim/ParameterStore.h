#pragma once

#include <optional>

#include "sim/ParameterRules.h"

namespace kv8::sim {

// Where the drive's flash keeps the stored parameters beyond one run of the simulator.
class ParameterStore {
 public:
  virtual ~ParameterStore() = default;
  // The set stored earlier, or nothing when none was stored.
  virtual std::optional<ParameterSet> Load() = 0;
  // False when the set could not be kept.
  virtual bool Save(const ParameterSet& parameters) = 0;
};

}  // namespace kv8::sim
