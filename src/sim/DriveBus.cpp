/*
 * Fans each frame, time step and power cycle out to every attached drive, in attach order, and
 * folds their replies into the bytes the line carries. Attach keeps raw pointers, so the drives
 * must outlive the bus.
 */
#include "sim/DriveBus.h"

#include <algorithm>

namespace kv8::sim {
namespace {

constexpr uint8_t kIdleLine = 0xFF;

}  // namespace

void DriveBus::Attach(DriveModel& model, DriveResponder& responder) {
  drives_.push_back({&model, &responder});
}

void DriveBus::AdvanceTo(platform::Duration now) {
  for (const Drive& drive : drives_)
    drive.model->AdvanceTo(now);
}

const LineFormat& DriveBus::ListeningAt() const {
  for (const Drive& drive : drives_) {
    if (drive.responder->InBootLoader()) return drive.responder->ListeningAt();
  }
  // This fallback reads front(), so at least one drive must be attached.
  return drives_.front().responder->ListeningAt();
}

std::optional<Transmission> DriveBus::OnFrame(const ReceivedFrame& frame,
                                              const platform::LineSettings* sentWith,
                                              platform::Duration characterTime) {
  std::vector<Transmission> answers;
  for (const Drive& drive : drives_) {
    if (std::optional<Transmission> answer = drive.responder->OnFrame(frame, sentWith)) {
      // An answer with no bytes is dropped: it neither counts as an answer nor joins the merge.
      if (!answer->bytes.empty()) answers.push_back(std::move(*answer));
    }
  }
  if (answers.empty()) return std::nullopt;
  if (answers.size() == 1) return std::move(answers.front());
  return MergeOnLine(answers, characterTime);
}

void DriveBus::PowerCycle() {
  for (const Drive& drive : drives_)
    drive.responder->PowerCycle();
}

Transmission MergeOnLine(const std::vector<Transmission>& transmissions,
                         platform::Duration characterTime) {
  Transmission merged;
  if (transmissions.empty()) return merged;
  merged.delay = std::ranges::min(transmissions, {}, &Transmission::delay).delay;
  // A zero character time counts as one tick, so the division below never divides by zero.
  const int64_t character = std::max<int64_t>(characterTime.count(), 1);
  for (size_t i = 0; i < transmissions.size(); ++i) {
    const Transmission& t = transmissions[i];
    // Start in characters after the earliest delay, plus i for the stagger: a second answer 2
    // characters later starts at 2 + 1 = 3.
    const auto start = static_cast<size_t>((t.delay - merged.delay).count() / character) + i;
    if (merged.bytes.size() < start + t.bytes.size()) {
      merged.bytes.resize(start + t.bytes.size(), kIdleLine);
    }
    for (size_t k = 0; k < t.bytes.size(); ++k)
      merged.bytes[start + k] &= t.bytes[k];
  }
  return merged;
}

}  // namespace kv8::sim
