#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "Kv8InstallSettings.h"
#include "platform/Clock.h"
#include "sim/AlarmLogic.h"
#include "sim/Measurements.h"
#include "sim/MotionModel.h"
#include "sim/ParameterRules.h"
#include "sim/ParameterStore.h"
#include "sim/RegisterMap.h"
#include "sim/TestModeBlock.h"

namespace kv8::sim {

struct DriveIdentity {
  uint8_t modelCode = 16;
  uint8_t hardwareVersion = 1;
  uint16_t softwareVersion = 0x0105;
};

struct DriveSetup {
  DriveIdentity identity;
  uint16_t nodeIdSwitch = 1;
  uint16_t baudRateSwitch = 0;
  // Motion runs this many times faster than the clock (demos); timers do not.
  double speedFactor = 1.0;
  uint32_t bootEntryWord = install::kBootEntryWord;
  // Flash beyond this run; null keeps the stored set in memory only. Not owned.
  ParameterStore* store = nullptr;
};

enum class WriteOutcome : uint8_t { Done, IllegalAddress, EnterBootLoader };

// The drive inside: its registers, the axis, alarms, parameter checks, flash, test mode. It lives
// in its own time, advanced in fixed steps of one millisecond, and knows nothing of the line.
class DriveModel {
 public:
  static constexpr platform::Duration kStep = platform::Milliseconds(1);
  static constexpr int64_t kWatchDogTimeoutMs = 1000;

  explicit DriveModel(const DriveSetup& setup = {});

  // Runs every whole step up to `time` (the model's own time never goes back).
  void AdvanceTo(platform::Duration time);
  void Advance(platform::Duration duration) { AdvanceTo(now_ + duration); }
  platform::Duration Now() const { return now_; }

  // Access as the line has it. A range is readable or writable only as a whole.
  static bool IsHoldingReadable(uint32_t first, uint32_t count);
  static bool IsHoldingWritable(uint32_t first, uint32_t count);
  static bool IsInputReadable(uint32_t first, uint32_t count);
  std::vector<uint16_t> ReadHolding(uint16_t first, uint16_t count) const;
  std::vector<uint16_t> ReadInputs(uint16_t first, uint16_t count) const;
  WriteOutcome WriteHolding(uint16_t first, std::span<const uint16_t> values);

  // One register as it reads now.
  uint16_t Holding(uint16_t address) const;
  uint16_t Input(uint16_t address) const;
  // Sets a holding register as if the line wrote it, except that the read-only offset is set.
  void SetHolding(uint16_t address, uint16_t value);
  // Sets an input register now. Where the value is state of the drive (alarms, position,
  // temperatures, switches, identity, test error bits) the drive takes it over; any other value
  // holds only until the drive's next step recomputes it.
  void SetInput(uint16_t address, uint16_t value);
  // A pinned register reads its pinned value whatever the drive does; a pinned holding register
  // also ignores writes. Pinned input registers answer in normal and in test mode alike.
  void PinHolding(uint16_t address, uint16_t value);
  void UnpinHolding(uint16_t address);
  void PinInput(uint16_t address, uint16_t value);
  void UnpinInput(uint16_t address);

  const DriveIdentity& Identity() const { return identity_; }
  void SetModelCode(uint8_t code) { identity_.modelCode = code; }
  void SetHardwareVersion(uint8_t version) { identity_.hardwareVersion = version; }
  void SetSoftwareVersion(uint16_t version) { identity_.softwareVersion = version; }
  void SetNodeIdSwitch(uint16_t value) { nodeIdSwitch_ = value; }
  void SetBaudRateSwitch(uint16_t value) { baudRateSwitch_ = value; }
  void SetSpeedFactor(double factor);
  uint32_t BootEntryWord() const { return bootEntryWord_; }
  void SetBootEntryWord(uint32_t word) { bootEntryWord_ = word; }

  // Faults of the hardware that the drive cannot be led into from the line.
  void RaiseAlarm(uint16_t mask) { alarms_.Raise(mask); }
  void SetSensorFault(int sensor, bool faulty) { testBlock_.SetSensorFault(sensor, faulty); }
  void SetSensorGlitch(int sensor, bool glitching) {
    testBlock_.SetSensorGlitch(sensor, glitching);
  }

  // The drive starts again after a firmware update: the new version, the stored parameters, no
  // alarms, command registers cleared, the axis where it stands.
  void Restart(uint16_t softwareVersion);
  // A power cycle: the drive is dead for kPowerOffTime, then starts as at power-on with the
  // parameters from its store, the same software, out of test mode and standing still.
  void PowerCycle();
  static constexpr platform::Duration kPowerOffTime = std::chrono::seconds(1);
  // True while a power cycle keeps the drive dead: it hears and answers nothing.
  bool PoweredOff() const { return now_ < poweredOnAt_; }

  uint16_t AlarmWord() const;
  uint16_t StatusWord() const;
  uint32_t ParameterErrors() const { return parameterErrors_; }
  bool InTestMode() const { return (holding_[holding::kModeWord] & mode::kTestMode) != 0; }
  double Position() const { return motion_.Position(); }
  const ParameterSet& StoredParameters() const { return stored_; }

 private:
  enum class Command : uint8_t { None, Jog, Step, Move, OpenLoop };

  struct Limits {
    bool enabled;
    double lower;
    double upper;
  };

  void Step();
  void ApplyLevels();
  void OnControlWord(uint16_t previous, uint16_t current);
  void OnModeWord(uint16_t previous, uint16_t current);
  void StartMove();
  void JogStep(int direction);
  void StoreParameters();
  void LoadDefaults();
  void LoadPreset();
  void Revalidate();
  void ApplyHoldingPins();
  void SetWide(uint16_t address, int64_t value);
  int64_t Wide(uint16_t address) const;

  bool ControlAllowed() const;
  bool TorqueOn() const;
  uint16_t MeasuredTemperatures() const;
  uint16_t MeasuredCurrentMa() const;
  bool MotionBlocked() const;
  Limits SoftLimits() const;
  double DistancePerRev() const;
  double RpmToPulsesPerS(double rpm) const { return rpm * DistancePerRev() / 60.0; }
  MotionSettings CurrentMotionSettings() const;
  std::array<uint16_t, input::kCount> NormalInputs() const;
  std::array<uint16_t, input::kCount> TestInputs() const;
  std::optional<uint16_t> PinnedInput(uint16_t address) const;
  int64_t EncoderSteps() const;
  // The axis position as the registers carry it: whole pulses within the 32-bit range.
  int32_t RegisterPosition() const;
  uint16_t HallState() const;

  DriveIdentity identity_;
  uint16_t nodeIdSwitch_;
  uint16_t baudRateSwitch_;
  double speedFactor_ = 1.0;
  uint32_t bootEntryWord_;
  ParameterStore* store_;

  platform::Duration now_{0};
  platform::Duration poweredOnAt_{0};
  std::array<uint16_t, holding::kBlockSize> holding_{};
  ParameterSet stored_{};
  uint32_t parameterErrors_ = 0;
  std::map<uint16_t, uint16_t> pinnedHolding_;
  std::map<uint16_t, uint16_t> pinnedInput_;
  std::array<std::optional<uint16_t>, input::kCount> inputOverrides_{};

  AlarmLogic alarms_;
  MotionModel motion_;
  Measurements measurements_;
  TestModeBlock testBlock_;
  Command command_ = Command::None;
  int jogDirection_ = 0;
  bool targetReached_ = false;
  bool emergencyHalted_ = false;
  int64_t inWindowMs_ = 0;
  platform::Duration lastControlWrite_{0};
};

}  // namespace kv8::sim
