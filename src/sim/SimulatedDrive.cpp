/*
 * Runs a drive model on a virtual clock behind a fake line. Bytes the device writes reach
 * OnDeviceWrite, which records them and frames them by silence. A callback scheduled for the end
 * of that silence lets the responder answer each complete frame, and each reply is sent back after
 * the responder's delay. Scheduled callbacks hold a weak pointer to self_, so any that fire after
 * the drive is destroyed do nothing. The register accessors go through Model(), which calls Sync
 * before handing out the model.
 */
#include "sim/SimulatedDrive.h"

namespace kv8::sim {

// Computes bits per character times 1'000'000 over the baud rate, so 11 bits at 9600 baud give
// 1145. A baud rate of 0 is treated as 1 so the division never fails.
platform::Duration CharacterTime(const platform::LineSettings& settings) {
  const uint32_t baud = settings.baudRate == 0 ? 1 : settings.baudRate;
  return platform::Duration(int64_t{platform::BitsPerCharacter(settings)} * 1'000'000 / baud);
}

SimulatedDrive::SimulatedDrive(platform::VirtualClock& clock, platform::FakeLine& line,
                               const DriveSetup& setup)
    : clock_(clock),
      line_(nullptr),
      model_(setup),
      responder_(model_),
      framer_(platform::Duration{0}),
      self_(std::make_shared<SimulatedDrive*>(this)) {
  model_.AdvanceTo(clock_.Now());
  AttachTo(line);
}

SimulatedDrive::~SimulatedDrive() {
  // Unhooks from the line so it no longer calls into a destroyed drive.
  if (line_ != nullptr) line_->SetPeer(nullptr);
}

void SimulatedDrive::AttachTo(platform::FakeLine& line) {
  // Detaches from the previous line first, so only one line feeds this drive.
  if (line_ != nullptr) line_->SetPeer(nullptr);
  line_ = &line;
  line_->SetPeer([this](std::span<const uint8_t> bytes, const platform::LineSettings& settings) {
    OnDeviceWrite(bytes, settings);
  });
}

void SimulatedDrive::OnDeviceWrite(std::span<const uint8_t> bytes,
                                   const platform::LineSettings& settings) {
  const platform::Duration now = clock_.Now();
  // Every write is recorded, even an empty one, before the empty case returns.
  received_.emplace_back(bytes.begin(), bytes.end());
  if (monitor_) monitor_(Direction::ToDrive, bytes, now);
  if (bytes.empty()) return;
  const platform::Duration character = CharacterTime(settings);
  // 3.5 characters of silence end an RTU frame; the boot loader waits as long.
  const platform::Duration silence = character * 7 / 2;
  framer_.SetSilence(silence);
  // The first byte is dated back one character for each later byte, so 8 bytes arriving now began
  // 7 characters earlier and the gap before them is measured from the right moment.
  framer_.Add(bytes, now - character * static_cast<int64_t>(bytes.size() - 1), now);
  lastSettings_ = settings;
  std::weak_ptr<SimulatedDrive*> weak = self_;
  // Each write schedules its own check; a check that finds the frame still open returns nothing
  // from Take.
  clock_.Schedule(now + silence, [weak] {
    if (auto self = weak.lock()) (*self)->AnswerCompleteFrames();
  });
}

void SimulatedDrive::AnswerCompleteFrames() {
  Sync();
  while (std::optional<ReceivedFrame> frame = framer_.Take(clock_.Now())) {
    std::optional<Transmission> answer = responder_.OnFrame(*frame, &lastSettings_);
    // No answer, or an empty one such as a broadcast's, sends nothing.
    if (!answer || answer->bytes.empty()) continue;
    std::weak_ptr<SimulatedDrive*> weak = self_;
    // The bytes move into the callback, which uses whichever line_ is attached when it fires.
    clock_.ScheduleAfter(answer->delay, [weak, bytes = std::move(answer->bytes)] {
      auto self = weak.lock();
      if (!self) return;
      SimulatedDrive& drive = **self;
      if (drive.monitor_) drive.monitor_(Direction::FromDrive, bytes, drive.clock_.Now());
      if (drive.line_ != nullptr) drive.line_->TransmitToDevice(bytes);
    });
  }
}

uint16_t SimulatedDrive::Holding(uint16_t address) {
  return Model().Holding(address);
}

uint16_t SimulatedDrive::Input(uint16_t address) {
  return Model().Input(address);
}

void SimulatedDrive::SetHolding(uint16_t address, uint16_t value) {
  Model().SetHolding(address, value);
}

void SimulatedDrive::SetInput(uint16_t address, uint16_t value) {
  Model().SetInput(address, value);
}

void SimulatedDrive::PinHolding(uint16_t address, uint16_t value) {
  Model().PinHolding(address, value);
}

void SimulatedDrive::PinInput(uint16_t address, uint16_t value) {
  Model().PinInput(address, value);
}

void SimulatedDrive::UnpinHolding(uint16_t address) {
  Model().UnpinHolding(address);
}

void SimulatedDrive::UnpinInput(uint16_t address) {
  Model().UnpinInput(address);
}

void SimulatedDrive::SetFault(const Fault& fault, std::optional<uint32_t> count) {
  responder_.Faults().Set(fault, count);
}

std::vector<std::vector<uint8_t>> SimulatedDrive::TakeReceivedFrames() {
  // Hands over the recorded writes and leaves the list empty.
  return std::exchange(received_, {});
}

DriveModel& SimulatedDrive::Model() {
  Sync();
  return model_;
}

}  // namespace kv8::sim
