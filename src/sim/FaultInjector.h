#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Transmission.h"

namespace kv8::sim {

enum class FaultKind : uint8_t {
  // Modbus replies
  Silent,     // no reply
  BadCrc,     // right length, the two CRC bytes swapped
  Short,      // cut to half its length
  Exception,  // an exception reply with the code in `parameter` (default 4)
  Delay,      // starts `parameter` ms late
  DropByte,   // the byte in the middle is lost
  Garbage,    // `parameter` stray bytes (default 3) just before the reply
  // Boot-loader acknowledgements
  BadAck,  // the byte in `parameter` (default '#') instead of the acknowledgement
  NoAck,   // no acknowledgement
};

struct Fault {
  FaultKind kind = FaultKind::Silent;
  uint32_t parameter = 0;
};

// A fault for every reply, for the next `count` replies, or at random with probability `rate`.
struct FaultRule {
  Fault fault;
  std::optional<uint32_t> count;
  double rate = 1.0;
};

bool IsAckFault(FaultKind kind);
std::string_view FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindFromName(std::string_view name);
std::string DescribeFault(const Fault& fault);

// Decides which replies are faulty. Modbus faults and acknowledgement faults are kept apart: each
// kind of answer consumes only its own rules. Randomness is a fixed-seed generator, so a run
// repeats exactly.
class FaultInjector {
 public:
  explicit FaultInjector(uint64_t seed = 0x4B5638u) : state_(seed == 0 ? 1 : seed) {}

  // Replaces the rules of the fault's own kind of answer with this one.
  void Set(const Fault& fault, std::optional<uint32_t> count = std::nullopt);
  void Add(const FaultRule& rule);
  void Clear() { rules_.clear(); }
  void Seed(uint64_t seed) { state_ = seed == 0 ? 1 : seed; }
  const std::vector<FaultRule>& Rules() const { return rules_; }

  std::optional<Fault> NextModbusFault() { return Next(false); }
  std::optional<Fault> NextAckFault() { return Next(true); }

 private:
  std::optional<Fault> Next(bool ack);
  double Random();

  std::vector<FaultRule> rules_;
  uint64_t state_;
};

// The reply as a Modbus fault leaves it; nothing when the fault silences it.
std::optional<Transmission> ApplyModbusFault(const Fault& fault, std::vector<uint8_t> reply);

}  // namespace kv8::sim
