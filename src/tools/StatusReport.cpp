#include "tools/StatusReport.h"

#include <cstdio>
#include <string>

#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"
#include "platform/NumberText.h"

namespace kv8::tools {
namespace {

template <size_t N>
std::string BitNames(uint16_t word, const std::array<drive::BitEntry, N>& bits) {
  std::string names;
  for (const drive::BitEntry& bit : bits) {
    if ((word & bit.mask) != 0) names += " " + std::string(bit.name);
  }
  return names;
}

// Only the low word (register 9) of the parameter error word is interpreted.
std::string ParameterNames(uint16_t lowWord) {
  std::string names;
  for (const drive::ParameterErrorBit& bit : drive::kParameterErrorBits) {
    if ((lowWord & (1u << bit.bit)) == 0) continue;
    const drive::RegisterEntry* entry = drive::FindRegister(drive::kHoldingRegisters, bit.address);
    if (entry != nullptr) names += " " + std::string(entry->name);
  }
  return names;
}

std::string Decode(const drive::RegisterEntry& entry, std::span<const uint8_t> data) {
  const int at = entry.address;
  switch (entry.width) {
    case drive::RegisterWidth::Unsigned16:
      return std::to_string(drive::Unsigned16(data, at));
    case drive::RegisterWidth::Signed16:
      return std::to_string(drive::Signed16(data, at));
    case drive::RegisterWidth::Signed32:
      return std::to_string(drive::Signed32(data, at));
    case drive::RegisterWidth::LowByte:
      return std::to_string(drive::Unsigned16(data, at) & 0xFF);
    case drive::RegisterWidth::BytePair: {
      const drive::SignedBytePair pair = drive::SplitSignedBytes(drive::Unsigned16(data, at));
      return std::to_string(pair.high) + " / " + std::to_string(pair.low);
    }
    case drive::RegisterWidth::BitField16: {
      const uint16_t word = drive::Unsigned16(data, at);
      if (at == drive::input::kAlarmWord)
        return platform::HexText(word, 4) + BitNames(word, drive::kAlarmBits);
      if (at == drive::input::kStatusWord)
        return platform::HexText(word, 4) + BitNames(word, drive::kStatusBits);
      return platform::HexText(word, 4);
    }
    case drive::RegisterWidth::Bits32: {
      const uint32_t value = drive::Unsigned32(data, at);
      if (at == drive::input::kParameterErrorWord) {
        return platform::HexText(value, 8) + ParameterNames(static_cast<uint16_t>(value));
      }
      return platform::HexText(value, 8);
    }
    case drive::RegisterWidth::ByteArray:
    case drive::RegisterWidth::Unused16:
      break;
  }
  return {};
}

}  // namespace

void PrintStatusBlock(std::span<const uint8_t> data, std::ostream& out) {
  constexpr int32_t kEnd = drive::input::kStatusBlockFirst + drive::input::kStatusBlockCount;
  for (const drive::RegisterEntry& entry : drive::kInputRegisters) {
    if (entry.address + entry.registers > kEnd) continue;
    out << entry.name << " = " << Decode(entry, data) << '\n';
  }
}

}  // namespace kv8::tools
