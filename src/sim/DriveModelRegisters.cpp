// The drive's registers as the line and the test bench reach them: range checks, reads, writes
// with their side effects on the model, single registers, and pinned values.
#include "sim/DriveModel.h"
#include "sim/ModelTable.h"

namespace kv8::sim {

// ---- line access ----

bool DriveModel::IsHoldingReadable(uint32_t first, uint32_t count) {
  // The sum is taken in 32 bits, so a range running past the end of the block cannot wrap back
  // into it. A count of zero is never readable.
  return count > 0 && first + count <= holding::kBlockSize;
}

bool DriveModel::IsHoldingWritable(uint32_t first, uint32_t count) {
  // The boot entry is writable only as exactly its own first address and count, whether or not
  // that range also lies in the readable block. A partial or longer write there is refused unless
  // the readable check already allows it.
  return IsHoldingReadable(first, count) ||
         (first == holding::kBootEntry && count == holding::kBootEntryCount);
}

bool DriveModel::IsInputReadable(uint32_t first, uint32_t count) {
  return count > 0 && first + count <= input::kCount;
}

std::vector<uint16_t> DriveModel::ReadHolding(uint16_t first, uint16_t count) const {
  // Each register is read through Holding, so an address at or past the block yields 0 instead of
  // failing. The 32-bit loop bound lets a range ending at 0xFFFF finish without the 16-bit counter
  // wrapping.
  std::vector<uint16_t> values;
  for (uint32_t a = first; a < uint32_t{first} + count; ++a) {
    values.push_back(Holding(static_cast<uint16_t>(a)));
  }
  return values;
}

std::vector<uint16_t> DriveModel::ReadInputs(uint16_t first, uint16_t count) const {
  // The image for the current mode is built once per call. Each value is taken in order of
  // precedence: the pinned value first, then a SetInput override, then the image. The loop stops
  // at input::kCount, so a range running past the end returns fewer values than asked.
  const auto image = InTestMode() ? TestInputs() : NormalInputs();
  std::vector<uint16_t> values;
  for (uint32_t a = first; a < uint32_t{first} + count && a < input::kCount; ++a) {
    const auto address = static_cast<uint16_t>(a);
    values.push_back(PinnedInput(address).value_or(inputOverrides_[a].value_or(image[a])));
  }
  return values;
}

WriteOutcome DriveModel::WriteHolding(uint16_t first, std::span<const uint16_t> values) {
  if (!IsHoldingWritable(first, static_cast<uint32_t>(values.size()))) {
    return WriteOutcome::IllegalAddress;
  }
  // The boot entry changes no register. The two words form one 32-bit word, high word first: for
  // example, {0x1234, 0x5678} gives 0x12345678. Only a match asks for the boot loader; any other
  // word is accepted as Done and discarded.
  if (first == holding::kBootEntry) {
    const uint32_t word = (uint32_t{values[0]} << 16) | values[1];
    return word == bootEntryWord_ ? WriteOutcome::EnterBootLoader : WriteOutcome::Done;
  }
  // The old mode and control words are kept before the loop, so the handlers see the change from
  // old to new even when several writes land in one call.
  const uint16_t previousMode = holding_[holding::kModeWord];
  const uint16_t previousControl = holding_[holding::kControlWord];
  bool controlWritten = false;
  bool modeWritten = false;
  for (size_t i = 0; i < values.size(); ++i) {
    const auto address = static_cast<uint16_t>(first + i);
    // Both offset words are refused one by one, each raising the read-only alarm, while the rest
    // of the range is still written.
    if (address == holding::kPositionOffset || address == holding::kPositionOffset + 1) {
      alarms_.Raise(alarm::kReadOnlyWrite);
      continue;
    }
    if (address >= holding::kFirstUnused && address <= holding::kLastUnused) {
      // Writes to the unused range are dropped silently, except for models whose table entry has a
      // nonzero variant, which also raise the parameter-number alarm.
      if (TraitsOfModel(identity_.modelCode).variant != 0) {
        alarms_.Raise(alarm::kParameterNumberInvalid);
      }
      continue;
    }
    holding_[address] = values[i];
    controlWritten |= address == holding::kControlWord;
    modeWritten |= address == holding::kModeWord;
  }
  // Pins are reapplied after the raw writes so that a pinned register keeps its value. Revalidate
  // runs on the final contents before the handlers. The mode word is handled before the control
  // word, so a write carrying both applies the mode change first.
  ApplyHoldingPins();
  Revalidate();
  if (modeWritten) OnModeWord(previousMode, holding_[holding::kModeWord]);
  if (controlWritten) OnControlWord(previousControl, holding_[holding::kControlWord]);
  return WriteOutcome::Done;
}

// ---- single registers ----

uint16_t DriveModel::Holding(uint16_t address) const {
  if (address >= holding::kBlockSize) return 0;
  return holding_[address];
}

uint16_t DriveModel::Input(uint16_t address) const {
  if (address >= input::kCount) return 0;
  // This goes through ReadInputs, so a single register follows the same pin, override and
  // test-mode precedence as a range read.
  return ReadInputs(address, 1).front();
}

void DriveModel::SetHolding(uint16_t address, uint16_t value) {
  // The offset words are stored directly, with no alarm, though pins still win. Every other
  // address takes the full WriteHolding path, with its alarms and handlers.
  if (address == holding::kPositionOffset || address == holding::kPositionOffset + 1) {
    holding_[address] = value;
    ApplyHoldingPins();
    return;
  }
  const uint16_t values[] = {value};
  WriteHolding(address, values);
}

void DriveModel::SetInput(uint16_t address, uint16_t value) {
  if (address >= input::kCount) return;
  // In test mode, only the two error-bit words reach the drive, each replacing its own half of the
  // 32-bit error bits. Every other address becomes an override.
  if (InTestMode()) {
    if (address == test::kErrorBits || address == test::kErrorBits + 1) {
      const uint32_t bits = testBlock_.ErrorBits();
      testBlock_.SetErrorBits(address == test::kErrorBits
                                  ? ((uint32_t{value} << 16) | (bits & 0xFFFF))
                                  : ((bits & 0xFFFF0000u) | value));
    } else {
      inputOverrides_[address] = value;
    }
    return;
  }
  switch (address) {
    case input::kAlarmWord:
      alarms_.SetLatched(value);
      break;
    case input::kActualPosition:
    case input::kActualPosition + 1: {
      // The register position has one half replaced and the axis is shifted by the difference. For
      // example, 0x00010005 with 0x0002 written to the second word becomes 0x00010002, a shift of
      // -3.
      auto position = static_cast<uint32_t>(RegisterPosition());
      position = address == input::kActualPosition ? ((uint32_t{value} << 16) | (position & 0xFFFF))
                                                   : ((position & 0xFFFF0000u) | value);
      motion_.Shift(static_cast<int32_t>(position) - motion_.Position());
      break;
    }
    case input::kTemperatures:
      // The high and low bytes are taken as two signed 8-bit temperatures.
      measurements_.SetTemperatures(static_cast<int8_t>(value >> 8),
                                    static_cast<int8_t>(value & 0xFF));
      break;
    case input::kBaudRateSwitch:
      baudRateSwitch_ = value;
      break;
    case input::kNodeIdSwitch:
      nodeIdSwitch_ = value;
      break;
    case input::kSoftwareVersion:
      identity_.softwareVersion = value;
      break;
    case input::kDriveIdentity:
      identity_.modelCode = static_cast<uint8_t>(value >> 8);
      // Only the low four bits become the hardware version; bits 4 to 7 of the value are dropped.
      identity_.hardwareVersion = static_cast<uint8_t>(value & 0x0F);
      break;
    default:
      inputOverrides_[address] = value;
      break;
  }
}

void DriveModel::PinHolding(uint16_t address, uint16_t value) {
  if (address >= holding::kBlockSize) return;
  // A holding pin takes effect in the register at once. Unpinning leaves the pinned value in place
  // until something writes the register again.
  pinnedHolding_[address] = value;
  ApplyHoldingPins();
  Revalidate();
}

void DriveModel::UnpinHolding(uint16_t address) {
  pinnedHolding_.erase(address);
}

void DriveModel::PinInput(uint16_t address, uint16_t value) {
  // Input pins are consulted only at read time, so unpinning shows the live value at once.
  if (address < input::kCount) pinnedInput_[address] = value;
}

void DriveModel::UnpinInput(uint16_t address) {
  pinnedInput_.erase(address);
}

std::optional<uint16_t> DriveModel::PinnedInput(uint16_t address) const {
  const auto it = pinnedInput_.find(address);
  if (it == pinnedInput_.end()) return std::nullopt;
  return it->second;
}

void DriveModel::ApplyHoldingPins() {
  // Every pinned address is below holding::kBlockSize, because PinHolding refuses any other.
  for (const auto& [address, value] : pinnedHolding_)
    holding_[address] = value;
}

}  // namespace kv8::sim
