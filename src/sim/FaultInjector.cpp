/*
 * Names the fault kinds, decides which fault hits the next reply, and rewrites Modbus replies.
 * Rules are kept in order. Next walks them, and the first rule for the right kind of answer that
 * passes its rate draw wins; a counted rule is removed once used up. Draws come from a xorshift
 * state seeded at construction, so the same seed and rules give the same faults. ApplyModbusFault
 * then changes the bytes or the delay of one reply.
 */
#include "sim/FaultInjector.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sim/SlaveCrc.h"

namespace kv8::sim {
namespace {

struct KindName {
  FaultKind kind;
  std::string_view name;
};

// One table serves both lookups. A kind missing from it is named "?", and an unknown name yields
// nothing.
constexpr std::array<KindName, 9> kKindNames = {{
    {FaultKind::Silent, "silent"},
    {FaultKind::BadCrc, "badcrc"},
    {FaultKind::Short, "short"},
    {FaultKind::Exception, "exception"},
    {FaultKind::Delay, "delay"},
    {FaultKind::DropByte, "drop"},
    {FaultKind::Garbage, "garbage"},
    {FaultKind::BadAck, "badack"},
    {FaultKind::NoAck, "noack"},
}};

constexpr uint32_t kDefaultExceptionCode = 4;
constexpr uint32_t kDefaultGarbageBytes = 3;
constexpr uint8_t kGarbagePattern[] = {0xFF, 0x00, 0x55, 0xAA};

}  // namespace

bool IsAckFault(FaultKind kind) {
  return kind == FaultKind::BadAck || kind == FaultKind::NoAck;
}

std::string_view FaultKindName(FaultKind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return "?";
}

std::optional<FaultKind> FaultKindFromName(std::string_view name) {
  for (const KindName& entry : kKindNames) {
    if (entry.name == name) return entry.kind;
  }
  return std::nullopt;
}

std::string DescribeFault(const Fault& fault) {
  std::string text(FaultKindName(fault.kind));
  // A parameter of 0 is left out of the text, so a default exception reads just "exception".
  if (fault.parameter != 0) text += " " + std::to_string(fault.parameter);
  return text;
}

void FaultInjector::Set(const Fault& fault, std::optional<uint32_t> count) {
  const bool ack = IsAckFault(fault.kind);
  // Every rule for the same kind of answer is removed first, so a count of 0 only clears that
  // kind. No count means a fault on every answer.
  std::erase_if(rules_, [&](const FaultRule& rule) { return IsAckFault(rule.fault.kind) == ack; });
  if (count != 0u) rules_.push_back({fault, count, 1.0});
}

void FaultInjector::Add(const FaultRule& rule) {
  // Rules are appended, not replaced. A zero count or a rate of 0 or less is dropped.
  if (rule.count != 0u && rule.rate > 0) rules_.push_back(rule);
}

double FaultInjector::Random() {
  // xorshift64*: small, fast and the same on every platform.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // The top 53 bits, scaled by 2^-53, give a value in [0, 1).
  return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

std::optional<Fault> FaultInjector::Next(bool ack) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (IsAckFault(it->fault.kind) != ack) continue;
    // A rule with a rate of 1 or more draws no number, so it does not shift the random sequence. A
    // rule that fails its draw lets later rules try.
    if (it->rate < 1.0 && Random() >= it->rate) continue;
    const Fault fault = it->fault;
    // The erase is followed by an immediate return, so the invalidated iterator is never used. A
    // rule with no count never runs out.
    if (it->count && --*it->count == 0) rules_.erase(it);
    return fault;
  }
  return std::nullopt;
}

std::optional<Transmission> ApplyModbusFault(const Fault& fault, std::vector<uint8_t> reply) {
  Transmission out;
  switch (fault.kind) {
    case FaultKind::Silent:
      return std::nullopt;
    case FaultKind::BadCrc:
      // A reply shorter than two bytes is left as it is.
      if (reply.size() >= 2) {
        auto& low = reply[reply.size() - 2];
        auto& high = reply[reply.size() - 1];
        // Swapping equal bytes would change nothing; the CRC must still come out wrong.
        if (low == high) {
          high = static_cast<uint8_t>(~high);
        } else {
          std::swap(low, high);
        }
      }
      break;
    case FaultKind::Short:
      // Half, rounded down: 7 bytes become 3.
      reply.resize(reply.size() / 2);
      break;
    case FaultKind::Exception: {
      // The exception keeps the address and the function with its high bit set, takes the code cut
      // to one byte, and gets a new CRC.
      if (reply.size() < 2) break;
      const uint32_t code = fault.parameter == 0 ? kDefaultExceptionCode : fault.parameter;
      reply = {reply[0], static_cast<uint8_t>(reply[1] | 0x80), static_cast<uint8_t>(code)};
      AppendSlaveCrc(reply);
      break;
    }
    case FaultKind::Delay:
      // Only the start is delayed; the bytes are unchanged.
      out.delay = platform::Milliseconds(fault.parameter);
      break;
    case FaultKind::DropByte:
      if (!reply.empty())
        reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2));
      break;
    case FaultKind::Garbage: {
      // Capped at 256 bytes, the pattern repeats: 6 bytes give FF 00 55 AA FF 00.
      const uint32_t count =
          std::min<uint32_t>(fault.parameter == 0 ? kDefaultGarbageBytes : fault.parameter, 256);
      std::vector<uint8_t> garbage;
      for (uint32_t i = 0; i < count; ++i) {
        garbage.push_back(kGarbagePattern[i % std::size(kGarbagePattern)]);
      }
      reply.insert(reply.begin(), garbage.begin(), garbage.end());
      break;
    }
    // Acknowledgement kinds pass a Modbus reply through unchanged.
    case FaultKind::BadAck:
    case FaultKind::NoAck:
      break;
  }
  out.bytes = std::move(reply);
  return out;
}

}  // namespace kv8::sim
