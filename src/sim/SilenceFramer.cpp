/*
 * Groups line bytes into frames by the gaps between them. Add appends bytes to a pending frame,
 * first closing that frame when the gap since its last byte reaches the silence. Take closes the
 * pending frame once `now` is past the silence, then hands out complete frames in arrival order.
 * Bytes past kMaxKeptBytes are dropped, and the frame is marked overflowed.
 */
#include "sim/SilenceFramer.h"

#include <utility>

namespace kv8::sim {

void SilenceFramer::Add(std::span<const uint8_t> bytes, platform::Duration firstArrival,
                        platform::Duration lastArrival) {
  if (bytes.empty()) return;
  if (pending_ && firstArrival - lastArrival_ >= silence_) ClosePending();
  if (!pending_) pending_.emplace();
  for (uint8_t byte : bytes) {
    if (pending_->bytes.size() < kMaxKeptBytes) {
      pending_->bytes.push_back(byte);
    } else {
      pending_->overflowed = true;
    }
  }
  lastArrival_ = lastArrival;
}

std::optional<platform::Duration> SilenceFramer::PendingEnd() const {
  if (!pending_) return std::nullopt;
  return lastArrival_ + silence_;
}

std::optional<ReceivedFrame> SilenceFramer::Take(platform::Duration now) {
  // The pending frame is closed only when the queue is empty, and a later Take still closes it.
  if (complete_.empty() && pending_ && now - lastArrival_ >= silence_) ClosePending();
  if (complete_.empty()) return std::nullopt;
  ReceivedFrame frame = std::move(complete_.front());
  complete_.pop_front();
  return frame;
}

void SilenceFramer::Clear() {
  complete_.clear();
  pending_.reset();
}

void SilenceFramer::ClosePending() {
  complete_.push_back(std::move(*pending_));
  pending_.reset();
}

}  // namespace kv8::sim
