/*
 * PrintStatusBlock walks the input register map in order, skipping any entry that reaches past the
 * status block. For each remaining entry it prints the name and the text ValueText picks for that
 * address. ValueText renders bit words through BitWordText. The parameter error word appears as
 * eight hex digits, followed by the names ParameterNames finds for its set bits, looked up in the
 * holding register map. Addresses without a case print an empty value.
 */
#include "tools/StatusReport.h"

#include <span>
#include <string>

#include "drive/RegisterMap.h"
#include "platform/NumberText.h"

namespace kv8::tools {
namespace {

// Only the low word (register 9) of the parameter error word is interpreted.
std::string ParameterNames(uint16_t lowWord) {
  std::string names;
  for (const drive::ParameterErrorBit& bit : drive::kParameterErrorBits) {
    // Each table entry names a bit position; bits that are clear are skipped.
    if ((lowWord & (1u << bit.bit)) == 0) continue;
    const drive::RegisterEntry* entry = drive::FindRegister(drive::kHoldingRegisters, bit.address);
    // A bit whose address is missing from the holding register map adds no name.
    if (entry != nullptr) names += " " + std::string(entry->name);
  }
  return names;
}

// The value of the register map's entry `address` within the block.
std::string ValueText(int32_t address, const drive::StatusBlock& block) {
  namespace in = drive::input;
  const drive::OperatingBlock& v = block.values;
  switch (address) {
    case in::kAlarmWord:
      return BitWordText(v.AlarmWord, drive::kAlarmBits);
    case in::kStatusWord:
      return BitWordText(block.StatusWord, drive::kStatusBits);
    case in::kActualPosition:
      return std::to_string(v.ActualPosition);
    case in::kActualSpeed:
      return std::to_string(v.ActualSpeed);
    case in::kPositionError:
      return std::to_string(v.PositionError);
    case in::kTemperatures:
      // One register entry covers both temperatures, printed motor first, then electronics.
      return std::to_string(v.MotorTemperature) + " / " + std::to_string(v.ElectronicsTemperature);
    case in::kParameterErrorWord:
      return platform::HexText(block.ParameterErrorWord, 8) +
             ParameterNames(static_cast<uint16_t>(block.ParameterErrorWord));
    case in::kMotorVoltage:
      return std::to_string(v.MotorVoltage);
    case in::kMotorCurrent:
      return std::to_string(v.MotorCurrent);
    case in::kHallState:
      return std::to_string(v.HallState);
    case in::kPwmDuty:
      return std::to_string(v.PwmDuty);
    case in::kBaudRateSwitch:
      return std::to_string(v.BaudRateSwitch);
    case in::kNodeIdSwitch:
      return std::to_string(v.NodeIdSwitch);
    default:
      // An entry of the map with no field here prints as "name = " with nothing after it.
      return {};
  }
}

}  // namespace

std::string BitWordText(uint16_t word, std::span<const drive::BitEntry> bits) {
  std::string text = platform::HexText(word, 4);
  for (const drive::BitEntry& bit : bits) {
    if ((word & bit.mask) != 0) text += " " + std::string(bit.name);
  }
  return text;
}

void PrintStatusBlock(const drive::StatusBlock& block, std::ostream& out) {
  constexpr int32_t kEnd = drive::input::kStatusBlockFirst + drive::input::kStatusBlockCount;
  for (const drive::RegisterEntry& entry : drive::kInputRegisters) {
    // kEnd is one past the last status register; an entry is skipped when its last register,
    // address + registers - 1, lies at or beyond it.
    if (entry.address + entry.registers > kEnd) continue;
    out << entry.name << " = " << ValueText(entry.address, block) << '\n';
  }
}

}  // namespace kv8::tools
