#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/FakeSerial.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/FaultInjector.h"
#include "sim/SilenceFramer.h"

namespace kv8::sim {

// The simulated drive in the same process as the tool, on the far end of a fake serial line in
// virtual time. Each device write reaches it when its last byte has left the wire; it answers
// after the 3.5-character silence that ends the frame, byte by byte at the line's pace. The drive
// model catches up with the clock whenever a frame arrives or a register is looked at, so the
// drive schedules nothing while nobody talks to it.
//
// The clock and the line must outlive the drive.
class SimulatedDrive {
 public:
  enum class Direction : uint8_t { ToDrive, FromDrive };
  using Monitor = std::function<void(Direction direction, std::span<const uint8_t> bytes,
                                     platform::Duration at)>;

  SimulatedDrive(platform::VirtualClock& clock, platform::FakeLine& line,
                 const DriveSetup& setup = {});
  ~SimulatedDrive();
  SimulatedDrive(const SimulatedDrive&) = delete;
  SimulatedDrive& operator=(const SimulatedDrive&) = delete;

  // Moves the drive to another line (the old one is left without a peer).
  void AttachTo(platform::FakeLine& line);

  // Identity and line.
  void SetNode(uint8_t node) { responder_.SetNode(node); }
  void SetModelCode(uint8_t code) { model_.SetModelCode(code); }
  void SetHardwareVersion(uint8_t version) { model_.SetHardwareVersion(version); }
  void SetSoftwareVersion(uint16_t version) { model_.SetSoftwareVersion(version); }
  // The value a write to holding registers 256-257 must carry to enter the boot loader.
  void SetBootEntryWord(uint32_t word) { model_.SetBootEntryWord(word); }
  // The format the Modbus side listens at (default 9600 8E1).
  void SetLineFormat(const LineFormat& format) { responder_.SetModbusLine(format); }

  // Registers, as they read at the clock's present time.
  uint16_t Holding(uint16_t address);
  uint16_t Input(uint16_t address);
  void SetHolding(uint16_t address, uint16_t value);
  void SetInput(uint16_t address, uint16_t value);
  void PinHolding(uint16_t address, uint16_t value);
  void PinInput(uint16_t address, uint16_t value);
  void UnpinHolding(uint16_t address);
  void UnpinInput(uint16_t address);

  // Faults: `SetFault` replaces the faults of its kind of answer (Modbus replies or boot-loader
  // acknowledgements); without a count it lasts until `ClearFaults`.
  void SetFault(const Fault& fault, std::optional<uint32_t> count = std::nullopt);
  void AddFault(const FaultRule& rule) { responder_.Faults().Add(rule); }
  void ClearFaults() { responder_.Faults().Clear(); }

  // Boot loader.
  void EnterBootLoader() { responder_.EnterBootLoader(); }
  void LeaveBootLoader() { responder_.LeaveBootLoader(); }
  bool InBootLoader() const { return responder_.InBootLoader(); }
  void SetBootAck(std::optional<uint8_t> ack) { responder_.SetBootAck(ack); }

  // Power off and on again now (see DriveModel::PowerCycle).
  void PowerCycle() {
    Sync();
    responder_.PowerCycle();
  }

  // Every frame that reached the drive since the last call, one device write each, whether the
  // drive understood it or not.
  std::vector<std::vector<uint8_t>> TakeReceivedFrames();

  void SetMonitor(Monitor monitor) { monitor_ = std::move(monitor); }

  // The model, caught up with the clock.
  DriveModel& Model();
  DriveResponder& Responder() { return responder_; }

 private:
  void OnDeviceWrite(std::span<const uint8_t> bytes, const platform::LineSettings& settings);
  void AnswerCompleteFrames();
  void Sync() { model_.AdvanceTo(clock_.Now()); }

  platform::VirtualClock& clock_;
  platform::FakeLine* line_;
  DriveModel model_;
  DriveResponder responder_;
  SilenceFramer framer_;
  platform::LineSettings lastSettings_;
  std::vector<std::vector<uint8_t>> received_;
  Monitor monitor_;
  // Events left on the clock after the drive is gone find this expired and do nothing.
  std::shared_ptr<SimulatedDrive*> self_;
};

// Time of one character at the given settings.
platform::Duration CharacterTime(const platform::LineSettings& settings);

}  // namespace kv8::sim
