#pragma once

#include <string>

#include "sim/ParameterStore.h"

namespace kv8::sim {

// Stored parameters in a text file, one "REGISTER VALUE" line per register 0 to 20 (decimal,
// '#' starts a comment). A register missing from the file, or a line that does not read, keeps
// its default.
class FileParameterStore final : public ParameterStore {
 public:
  explicit FileParameterStore(std::string path) : path_(std::move(path)) {}
  std::optional<ParameterSet> Load() override;
  // Writes a new file beside the old one and renames it, so that a failure never leaves half a
  // set behind.
  bool Save(const ParameterSet& parameters) override;

 private:
  std::string path_;
};

}  // namespace kv8::sim
