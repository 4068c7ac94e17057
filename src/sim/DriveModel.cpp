/*
 * Simulates one drive in fixed time steps from its holding registers, a stored parameter set, an
 * alarm word, a motion profile and measurements. Control and mode word writes arrive through
 * OnControlWord and OnModeWord, which act on rising bits and then re-derive level-driven behaviour
 * in ApplyLevels. AdvanceTo runs Step once per whole kStep; each Step checks the watch dog,
 * temperatures, current and following error before it moves the axis. NormalInputs and TestInputs
 * compute the input registers from this state. Positions are kept as doubles in pulses and are
 * clamped to 32 bits only where registers show them.
 */
#include "sim/DriveModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "sim/ModelTable.h"

namespace kv8::sim {
namespace {

// Encoder steps at axis position 0 after power-on: turn 100, step 0x123 of the turn.
constexpr int64_t kEncoderStartSteps = 100 * TestModeBlock::kStepsPerTurn + 0x123;
// The profile's velocity cap is 1.5 times this, 4500 rpm, or 4500 * w / 60 pulses per second.
constexpr double kMaxSpeedRpm = 3000;
constexpr double kOpenLoopFullSpeedRpm = 3300;
// The Kp and Ki registers, capped at 1000, are multiplied by these: Kp 100 gives 80 per second.
constexpr double kKpScalePerS = 0.8;
constexpr double kKiScalePerS2 = 16.0;
// Without soft limits the axis still stops short of the 32-bit position range.
constexpr double kAxisEndPulses = 2'000'000'000.0;
// Alarm thresholds on what the drive measures.
constexpr int kMotorOvertemperatureC = 110;
constexpr int kElectronicsOvertemperatureC = 85;
// Current must exceed this value to trip its alarm, while temperatures trip once they reach
// theirs.
constexpr int kOvercurrentMa = 8000;
// Hall states of one electrical turn, 4 pole pairs per revolution.
constexpr std::array<uint16_t, 6> kHallSequence = {1, 3, 2, 6, 4, 5};
// With 4 pole pairs, one mechanical turn passes 24 Hall sectors.
constexpr int kPolePairs = 4;

// Rounds to the nearest integer, then saturates: 3e9 gives INT32_MAX.
int32_t ClampToInt32(double value) {
  return static_cast<int32_t>(std::clamp<long long>(std::llround(value), INT32_MIN, INT32_MAX));
}

// High word at reg, low word at reg + 1, so the caller must leave room for two registers.
void PutWide(std::array<uint16_t, input::kCount>& registers, uint16_t reg, uint32_t value) {
  registers[reg] = static_cast<uint16_t>(value >> 16);
  registers[reg + 1] = static_cast<uint16_t>(value);
}

// Rounds, saturates to -128..127 and keeps the two's-complement byte: -5.4 gives 0xFB.
uint16_t ToByte(double value) {
  return static_cast<uint8_t>(static_cast<int8_t>(std::clamp(std::lround(value), -128L, 127L)));
}

}  // namespace

// Parameters come from the store when one is given and it yields a set, else from the defaults.
// Both the stored copy and the holding registers start from that set, and Revalidate shows the
// invalid-parameter condition at once if they break a rule.
DriveModel::DriveModel(const DriveSetup& setup)
    : identity_(setup.identity),
      nodeIdSwitch_(setup.nodeIdSwitch),
      baudRateSwitch_(setup.baudRateSwitch),
      bootEntryWord_(setup.bootEntryWord),
      store_(setup.store) {
  SetSpeedFactor(setup.speedFactor);
  std::optional<ParameterSet> loaded;
  if (store_ != nullptr) loaded = store_->Load();
  stored_ = loaded.value_or(DefaultParameters());
  std::copy(stored_.begin(), stored_.end(), holding_.begin());
  Revalidate();
}

void DriveModel::SetSpeedFactor(double factor) {
  // A non-finite factor falls back to 1; any other is clamped to 0.01..100, so 250 becomes 100.
  speedFactor_ = std::isfinite(factor) ? std::clamp(factor, 0.01, 100.0) : 1.0;
}

void DriveModel::AdvanceTo(platform::Duration time) {
  // Only whole steps run: a remainder waits for a later call, and a time at or before now_ does
  // nothing.
  while (now_ + kStep <= time) {
    now_ += kStep;
    Step();
  }
}

int32_t DriveModel::RegisterPosition() const {
  return ClampToInt32(motion_.Position());
}

// Writable parameters are reloaded from the stored set, so unsaved edits are lost. The registers
// from the mode word to the block's end are zeroed, and alarms clear except those whose cause
// lasts. The axis halts where it stands, and the watch dog counts from the restart.
void DriveModel::Restart(uint16_t softwareVersion) {
  identity_.softwareVersion = softwareVersion;
  for (const ParameterRule& rule : kParameterRules) {
    if (!rule.readOnly) StoreParameterValue(holding_, rule, ParameterValue(stored_, rule));
  }
  for (uint16_t a = holding::kModeWord; a < holding::kBlockSize; ++a)
    holding_[a] = 0;
  alarms_.Clear();
  motion_.HaltHere();
  command_ = Command::None;
  targetReached_ = false;
  emergencyHalted_ = false;
  lastControlWrite_ = now_;
  ApplyHoldingPins();
  Revalidate();
}

void DriveModel::PowerCycle() {
  Restart(identity_.softwareVersion);
  // Set after Restart, so the restart's own timing is unaffected; the drive counts as on again
  // kPowerOffTime from now.
  poweredOnAt_ = now_ + kPowerOffTime;
}

// ---- commands ----

bool DriveModel::ControlAllowed() const {
  // Models whose traits need no PC control always allow it; the others allow it only while the
  // mode word's PC-control bit is set.
  return !TraitsOfModel(identity_.modelCode).needsPcControl ||
         (holding_[holding::kModeWord] & mode::kPcControl) != 0;
}

bool DriveModel::MotionBlocked() const {
  const uint16_t control = holding_[holding::kControlWord];
  // Emergency on, stop not released, any alarm showing (a pinned one included), control not
  // allowed or open loop running: any one of these blocks closed-loop motion.
  return (control & control::kEmergencyOn) != 0 || (control & control::kStopReleased) == 0 ||
         AlarmWord() != 0 || !ControlAllowed() || motion_.InOpenLoop();
}

void DriveModel::OnControlWord(uint16_t previous, uint16_t current) {
  lastControlWrite_ = now_;
  // Every control write feeds the watch dog by ending its cause, but an alarm already latched
  // still waits for a reset.
  if (TraitsOfModel(identity_.modelCode).hasWatchDog) alarms_.SetCause(alarm::kWatchDog, false);
  // Edge-triggered actions use only the bits that went from 0 to 1: previous 0x0001 and current
  // 0x0003 give 0x0002.
  const auto rising = static_cast<uint16_t>(current & ~previous);
  // Reset first, so that a start written together with a reset finds the alarms gone.
  if ((current & control::kAlarmReset) != 0) alarms_.Reset();
  if ((rising & control::kStartPulse) != 0) {
    targetReached_ = false;
    StartMove();
  }
  if ((current & control::kJogStepMode) != 0) {
    // A step runs only when exactly one of plus and minus rises; both rising together does
    // nothing.
    const uint16_t jog = rising & (control::kJogPlus | control::kJogMinus);
    if (jog == control::kJogPlus) JogStep(+1);
    if (jog == control::kJogMinus) JogStep(-1);
  }
  // Without control, a rising store, defaults or preset bit is lost, not deferred.
  if (ControlAllowed()) {
    if ((rising & control::kStoreParameters) != 0) StoreParameters();
    if ((rising & control::kLoadDefaults) != 0) LoadDefaults();
    if ((rising & control::kPresetLoad) != 0) LoadPreset();
  }
  // Runs after the edges, so levels such as emergency and jog see the state those edges left.
  ApplyLevels();
}

void DriveModel::OnModeWord(uint16_t previous, uint16_t current) {
  const auto rising = static_cast<uint16_t>(current & ~previous);
  // Only a rising test-error-reset bit clears the test block's errors; holding the bit high does
  // nothing more.
  if ((rising & mode::kTestErrorReset) != 0) testBlock_.ResetErrors();
  ApplyLevels();
}

void DriveModel::StartMove() {
  // A blocked start is ignored silently. A target beyond the range or the soft limits instead
  // latches the target-invalid event and leaves the axis as it was.
  if (MotionBlocked()) return;
  const double target = static_cast<double>(Wide(holding::kTargetPosition));
  const Limits limits = SoftLimits();
  const double range = static_cast<double>(PresetLimit(holding_[holding::kDistancePerRev]));
  if (std::abs(target) > range ||
      (limits.enabled && (target < limits.lower || target > limits.upper))) {
    alarms_.Raise(alarm::kTargetInvalid);
    return;
  }
  motion_.MoveTo(target, RpmToPulsesPerS(holding_[holding::kWorkSpeed]));
  command_ = Command::Move;
}

void DriveModel::JogStep(int direction) {
  if (MotionBlocked()) return;
  const Limits limits = SoftLimits();
  // Steps chain: a plus step of 100 issued during a running step aims 200 past where the first
  // began.
  const double from = command_ == Command::Step ? motion_.Target() : motion_.SetPoint();
  double to = from + direction * static_cast<double>(holding_[holding::kJogStepLength]);
  // Without soft limits these bounds are the axis ends.
  to = std::clamp(to, limits.lower, limits.upper);
  // A step that would land within half a pulse of the set point, as at a limit, is dropped unless
  // a profile is still running.
  if (std::abs(to - motion_.SetPoint()) < 0.5 && !motion_.ProfileActive()) return;
  motion_.MoveTo(to, RpmToPulsesPerS(holding_[holding::kJogSpeed]));
  command_ = Command::Step;
}

void DriveModel::StoreParameters() {
  // Only the first kParameterCount registers are parameters. stored_ takes them even if the save
  // fails; a failed save only latches the flash error.
  std::copy(holding_.begin(), holding_.begin() + holding::kParameterCount, stored_.begin());
  if (store_ != nullptr && !store_->Save(stored_)) alarms_.Raise(alarm::kFlashError);
}

void DriveModel::LoadDefaults() {
  const ParameterSet defaults = DefaultParameters();
  for (const ParameterRule& rule : kParameterRules) {
    // Read-only parameters keep their current values, and nothing is written to the store.
    if (!rule.readOnly) StoreParameterValue(holding_, rule, ParameterValue(defaults, rule));
  }
  ApplyHoldingPins();
  Revalidate();
}

void DriveModel::LoadPreset() {
  // Only an axis at rest takes a new position, and only a preset the drive holds valid.
  if (motion_.CurrentMode() != MotionModel::Mode::Holding || command_ != Command::None ||
      (parameterErrors_ & (1u << RuleOf(holding::kPreset).errorBit)) != 0) {
    return;
  }
  // Shift moves the axis frame so that the set point reads the preset, and the offset register
  // adds up every shift: set point 1000 with preset 0 gives delta -1000, which is added to the
  // offset.
  const double delta = static_cast<double>(Wide(holding::kPreset)) - motion_.SetPoint();
  motion_.Shift(delta);
  SetWide(holding::kPositionOffset, Wide(holding::kPositionOffset) + std::llround(delta));
  ApplyHoldingPins();
}

void DriveModel::Revalidate() {
  // Each rule's error bit is set while its parameter is invalid. Any bit raises the
  // invalid-parameter condition, which goes once the parameters are valid again.
  parameterErrors_ = ParameterErrorWord(std::span(holding_).first(holding::kParameterCount));
  alarms_.SetCondition(alarm::kParametersInvalid, parameterErrors_ != 0);
}

void DriveModel::ApplyLevels() {
  const uint16_t control = holding_[holding::kControlWord];
  const uint16_t modeWord = holding_[holding::kModeWord];
  const bool emergency = (control & control::kEmergencyOn) != 0;
  alarms_.SetCause(alarm::kEmergency, emergency);
  // The axis halts only when emergency first turns on; emergencyHalted_ keeps the level, so later
  // calls with emergency still on do not halt it again.
  if (emergency && !emergencyHalted_) {
    motion_.HaltHere();
    command_ = Command::None;
  }
  emergencyHalted_ = emergency;
  // A reset bit held high clears causeless alarms on every call, not only on its edge.
  if ((control & control::kAlarmReset) != 0) alarms_.Reset();

  const bool alarmPresent = AlarmWord() != 0;
  const bool openLoop = (modeWord & mode::kTestMode) != 0 && (modeWord & mode::kOpenLoop) != 0 &&
                        !emergency && !alarmPresent;
  if (openLoop) {
    // The duty is the signed byte from kOpenLoopDutyShift, clamped to ±100 percent: byte 0xCE is
    // -50, which gives -0.5.
    const auto duty = static_cast<int8_t>(modeWord >> mode::kOpenLoopDutyShift);
    motion_.RunOpenLoop(std::clamp(static_cast<int>(duty), -100, 100) / 100.0);
    command_ = Command::OpenLoop;
  } else if (motion_.CurrentMode() == MotionModel::Mode::OpenLoop) {
    motion_.EndOpenLoop();
    command_ = Command::None;
  }

  motion_.SetTorqueHeld(TorqueOn());

  const bool closedLoopCommand =
      command_ == Command::Jog || command_ == Command::Step || command_ == Command::Move;
  // While blocked, closed-loop commands are stopped and cleared; open loop and idle states are
  // left as they are.
  if (MotionBlocked()) {
    if (closedLoopCommand) {
      motion_.Stop();
      command_ = Command::None;
    }
    return;
  }
  int direction = 0;
  // Continuous jog applies only outside step mode, and plus and minus together count as no
  // direction.
  if ((control & control::kJogStepMode) == 0) {
    const bool plus = (control & control::kJogPlus) != 0;
    const bool minus = (control & control::kJogMinus) != 0;
    direction = plus && !minus ? 1 : (minus && !plus ? -1 : 0);
  }
  if (direction == 0) {
    if (command_ == Command::Jog) {
      motion_.Stop();
      command_ = Command::None;
    }
    return;
  }
  // A jog already running the same way is left alone, so calling this every step does not restart
  // its profile.
  if (command_ == Command::Jog && jogDirection_ == direction) return;
  const Limits limits = SoftLimits();
  // A jog heads for the soft limit, or the axis end when there are none, and does not start if the
  // set point is already there.
  const double end = direction > 0 ? limits.upper : limits.lower;
  if ((direction > 0 && motion_.SetPoint() >= end) ||
      (direction < 0 && motion_.SetPoint() <= end)) {
    return;
  }
  motion_.MoveTo(end, RpmToPulsesPerS(holding_[holding::kJogSpeed]));
  command_ = Command::Jog;
  jogDirection_ = direction;
}

// ---- time ----

void DriveModel::Step() {
  inputOverrides_.fill(std::nullopt);
  const uint16_t control = holding_[holding::kControlWord];
  const ModelTraits traits = TraitsOfModel(identity_.modelCode);
  if (traits.hasWatchDog) {
    const bool armed = (control & control::kWatchDogEnable) != 0;
    // An armed watch dog expires kWatchDogTimeoutMs after the last control write. Disarming ends
    // the cause, but while it stays armed only a control write ends it.
    const bool expired =
        armed && now_ - lastControlWrite_ >= platform::Milliseconds(kWatchDogTimeoutMs);
    if (expired) {
      alarms_.SetCause(alarm::kWatchDog, true);
    } else if (!armed) {
      alarms_.SetCause(alarm::kWatchDog, false);
    }
  }
  // Pinned measurements count as measured: pinning a temperature high trips its alarm.
  const uint16_t temperatures = PinnedInput(input::kTemperatures).value_or(MeasuredTemperatures());
  const uint16_t currentMa = PinnedInput(input::kMotorCurrent).value_or(MeasuredCurrentMa());
  // The high byte is the motor and the low byte the electronics, both signed: 0x6E55 is 110 and
  // 85, which trips both alarms.
  alarms_.SetCause(alarm::kOvertemperatureMotor,
                   static_cast<int8_t>(temperatures >> 8) >= kMotorOvertemperatureC);
  alarms_.SetCause(alarm::kOvertemperatureElectronics,
                   static_cast<int8_t>(temperatures & 0xFF) >= kElectronicsOvertemperatureC);
  alarms_.SetCause(alarm::kOvercurrent, currentMa > kOvercurrentMa);

  const int64_t maxError = Wide(holding::kMaxFollowingError);
  // Following error is not checked in open loop, under emergency or while the maximum register is
  // negative. A trip latches the event and halts the axis where it stands.
  if (!motion_.InOpenLoop() && (control & control::kEmergencyOn) == 0 && maxError >= 0 &&
      std::abs(motion_.FollowingError()) > static_cast<double>(maxError)) {
    alarms_.Raise(alarm::kFollowingError);
    motion_.HaltHere();
    command_ = Command::None;
  }
  // Runs after the alarm checks, so an alarm raised in this step already blocks motion.
  ApplyLevels();

  const MotionSettings settings = CurrentMotionSettings();
  // The speed factor scales the simulated time per step, split so that no substep exceeds 1 ms:
  // factor 2.5 gives 3 substeps of about 0.833 ms.
  const int substeps = static_cast<int>(std::ceil(speedFactor_));
  const double dt = 0.001 * speedFactor_ / substeps;
  for (int i = 0; i < substeps; ++i)
    motion_.Step(dt, settings);

  const double window = holding_[holding::kPositionWindow];
  const bool holdingStill = motion_.CurrentMode() == MotionModel::Mode::Holding;
  // A move or step ends once the profile holds within the position window of its target; only a
  // move sets target reached.
  if ((command_ == Command::Move || command_ == Command::Step) && holdingStill &&
      std::abs(motion_.Target() - motion_.Position()) <= window) {
    if (command_ == Command::Move) targetReached_ = true;
    command_ = Command::None;
  }
  if (command_ == Command::Jog && holdingStill) command_ = Command::None;
  // Counts consecutive steps standing within the window; any step outside it restarts the count at
  // 0.
  inWindowMs_ = holdingStill && std::abs(motion_.FollowingError()) <= window ? inWindowMs_ + 1 : 0;

  const double w = DistancePerRev();
  // Measurements advance 1 ms per step whatever the speed factor, fed with rpm and revolutions per
  // second squared.
  measurements_.Step(0.001, motion_.Velocity() * 60.0 / w, motion_.Acceleration() / w, TorqueOn(),
                     motion_.CurrentMode() == MotionModel::Mode::OpenLoop, motion_.Duty());
  testBlock_.Step(std::chrono::duration_cast<std::chrono::milliseconds>(now_).count());
}

// ---- what the registers show ----

double DriveModel::DistancePerRev() const {
  // At least 1, so a zero register never divides by zero in the conversions.
  return std::max<double>(1.0, holding_[holding::kDistancePerRev]);
}

MotionSettings DriveModel::CurrentMotionSettings() const {
  const double w = DistancePerRev();
  MotionSettings settings;
  // Each register is clamped to 1..500 and multiplied by distance per revolution: 10 with w 4000
  // gives 40000 pulses per second squared.
  settings.accelerationPulsesPerS2 =
      std::clamp<double>(holding_[holding::kAcceleration], 1, 500) * w;
  settings.decelerationPulsesPerS2 =
      std::clamp<double>(holding_[holding::kDeceleration], 1, 500) * w;
  settings.kpPerS = std::min<double>(holding_[holding::kPositionKp], 1000) * kKpScalePerS;
  settings.kiPerS2 = std::min<double>(holding_[holding::kPositionKi], 1000) * kKiScalePerS2;
  settings.maxVelocityPulsesPerS = 1.5 * kMaxSpeedRpm * w / 60.0;
  settings.openLoopFullSpeedPulsesPerS = kOpenLoopFullSpeedRpm * w / 60.0;
  return settings;
}

DriveModel::Limits DriveModel::SoftLimits() const {
  const auto preset = static_cast<double>(Wide(holding::kPreset));
  const int64_t plus = Wide(holding::kSoftLimitDeltaPos);
  const int64_t minus = Wide(holding::kSoftLimitDeltaNeg);
  // Both deltas 0: the axis has no soft limits.
  if (plus == 0 && minus == 0) return {false, -kAxisEndPulses, kAxisEndPulses};
  // The limits sit around the preset: preset 1000, plus 500 and minus 200 give 800..1500, never
  // beyond the axis ends.
  return {true, std::max(preset - static_cast<double>(minus), -kAxisEndPulses),
          std::min(preset + static_cast<double>(plus), kAxisEndPulses)};
}

int64_t DriveModel::Wide(uint16_t address) const {
  // Two registers, high first, are read as one signed 32-bit value: 0xFFFF 0xFFFE gives -2.
  return static_cast<int32_t>((uint32_t{holding_[address]} << 16) | holding_[address + 1]);
}

void DriveModel::SetWide(uint16_t address, int64_t value) {
  // Keeps the low 32 bits in two's complement, so values beyond that range wrap.
  const auto raw = static_cast<uint32_t>(value);
  holding_[address] = static_cast<uint16_t>(raw >> 16);
  holding_[address + 1] = static_cast<uint16_t>(raw);
}

bool DriveModel::TorqueOn() const {
  const uint16_t control = holding_[holding::kControlWord];
  if ((control & control::kEmergencyOn) != 0) return false;
  // Open loop drives the motor directly, so torque is always on then.
  if (motion_.InOpenLoop()) return true;
  // Released torque lets the current drop only while the axis stands without a command.
  const bool standstill =
      motion_.CurrentMode() == MotionModel::Mode::Holding && command_ == Command::None;
  // Released torque drops only at a commandless standstill; any command or motion keeps it on.
  return (control & control::kReleaseTorque) == 0 || !standstill;
}

uint16_t DriveModel::MeasuredTemperatures() const {
  return static_cast<uint16_t>((ToByte(measurements_.MotorTemperatureC()) << 8) |
                               ToByte(measurements_.ElectronicsTemperatureC()));
}

uint16_t DriveModel::MeasuredCurrentMa() const {
  // Amperes become milliamperes, capped at 65535.
  return static_cast<uint16_t>(std::min(std::lround(measurements_.CurrentA() * 1000), 65535L));
}

uint16_t DriveModel::AlarmWord() const {
  // A pinned alarm word replaces the computed one here, and so also in MotionBlocked and the
  // status word; NormalInputs reads the computed word directly.
  return PinnedInput(input::kAlarmWord).value_or(alarms_.Word());
}

uint16_t DriveModel::StatusWord() const {
  uint16_t word = 0;
  const bool holdingStill = motion_.CurrentMode() == MotionModel::Mode::Holding;
  // In position needs at least one step in the window, and at least as many as the window-time
  // register; a window time of 0 still needs one.
  if (holdingStill && inWindowMs_ > 0 && inWindowMs_ >= holding_[holding::kPositionWindowTime]) {
    word |= status::kInPosition;
  }
  if (TorqueOn()) word |= status::kDriveEnabled;
  const Limits limits = SoftLimits();
  // Each limit bit shows within half a pulse of its limit.
  if (limits.enabled && motion_.SetPoint() >= limits.upper - 0.5) word |= status::kSoftLimitPlus;
  if (limits.enabled && motion_.SetPoint() <= limits.lower + 0.5) word |= status::kSoftLimitMinus;
  if (AlarmWord() != 0) word |= status::kAlarm;
  const double rpm = motion_.Velocity() * 60.0 / DistancePerRev();
  // Running covers an active profile, open loop or any speed of at least 1 rpm, so drifting under
  // control counts too.
  if (motion_.ProfileActive() || motion_.InOpenLoop() || std::abs(rpm) >= 1.0) {
    word |= status::kRunning;
  }
  if (command_ != Command::None) word |= status::kCommandActive;
  if (targetReached_) word |= status::kTargetReached;
  if (measurements_.Saturated()) word |= status::kPwmSaturation;
  return word;
}

uint16_t DriveModel::HallState() const {
  const double electricalTurns = motion_.Position() / DistancePerRev() * kPolePairs;
  // Position in electrical turns is split into sixths, and the modulo keeps negative positions in
  // range: -0.1 sixths floor to sector -1, which is index 5.
  const auto sector = static_cast<int64_t>(std::floor(electricalTurns * 6));
  auto index = static_cast<size_t>(((sector % 6) + 6) % 6);
  // A reversed count direction walks the sequence backwards: index 1 becomes 5.
  if (holding_[holding::kCountDirection] != 0) index = (6 - index) % 6;
  return kHallSequence[index];
}

int64_t DriveModel::EncoderSteps() const {
  // Whole pulses, as the axis counts them; then the encoder's share of a turn.
  const int64_t pulses = std::llround(motion_.Position()) - Wide(holding::kPositionOffset);
  const auto perRev = static_cast<int64_t>(DistancePerRev());
  const int64_t scaled = pulses * TestModeBlock::kStepsPerTurn;
  const int64_t steps = scaled / perRev - ((scaled % perRev) < 0 ? 1 : 0);
  return kEncoderStartSteps + steps;
}

std::array<uint16_t, input::kCount> DriveModel::NormalInputs() const {
  std::array<uint16_t, input::kCount> r{};
  r[input::kAlarmWord] = alarms_.Word();
  r[input::kStatusWord] = StatusWord();
  PutWide(r, input::kActualPosition, static_cast<uint32_t>(RegisterPosition()));
  const double rpm = motion_.Velocity() * 60.0 / DistancePerRev();
  r[input::kActualSpeed] =
      static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(rpm), -32768L, 32767L)));
  // The following error is clamped to 32 bits before it is split across two registers.
  PutWide(r, input::kPositionError, static_cast<uint32_t>(ClampToInt32(motion_.FollowingError())));
  r[input::kTemperatures] = MeasuredTemperatures();
  PutWide(r, input::kParameterErrorWord, parameterErrors_);
  r[input::kMotorVoltage] =
      static_cast<uint16_t>(std::lround(measurements_.MotorVoltageV() * 1000));
  r[input::kMotorCurrent] = MeasuredCurrentMa();
  r[input::kHallState] = HallState();
  // Duty is stored as 1000 plus thousandths: -0.25 gives 750.
  r[input::kPwmDuty] = static_cast<uint16_t>(1000 + std::lround(measurements_.Duty() * 1000));
  r[input::kBaudRateSwitch] = baudRateSwitch_;
  r[input::kNodeIdSwitch] = nodeIdSwitch_;
  r[input::kSoftwareVersion] = identity_.softwareVersion;
  r[input::kDriveIdentity] =
      static_cast<uint16_t>((identity_.modelCode << 8) | (identity_.hardwareVersion & 0x0F));
  return r;
}

std::array<uint16_t, input::kCount> DriveModel::TestInputs() const {
  const int64_t steps = EncoderSteps();
  // The test block gets the absolute encoder steps and the steps since the power-on position, both
  // wrapped to 32 bits.
  return testBlock_.Registers(static_cast<uint32_t>(steps),
                              static_cast<uint32_t>(steps - kEncoderStartSteps));
}

}  // namespace kv8::sim
