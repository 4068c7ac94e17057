#include "forms/ChangeFeed.h"

#include <utility>

namespace kv8::forms {
namespace {

// Memo content is a sequence of operations (set, append); merging two of them would reorder it.
bool Coalesces(Property property) {
  return property != Property::Lines && property != Property::LineAdded;
}

}  // namespace

void ChangeFeed::Attach(std::function<void()> changesAvailable) {
  std::lock_guard lock(mutex_);
  attached_ = true;
  changesAvailable_ = std::move(changesAvailable);
}

void ChangeFeed::Detach() {
  std::lock_guard lock(mutex_);
  attached_ = false;
  changesAvailable_ = nullptr;
  batch_.clear();
  positionInBatch_.clear();
}

bool ChangeFeed::Attached() const {
  std::lock_guard lock(mutex_);
  return attached_;
}

void ChangeFeed::Record(PropertyChange change) {
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    if (!attached_) return;
    const bool wasEmpty = batch_.empty();
    if (Coalesces(change.property)) {
      Key key{change.form, change.control, change.property};
      auto [it, inserted] = positionInBatch_.try_emplace(std::move(key), batch_.size());
      if (!inserted) {
        batch_[it->second].value = std::move(change.value);
        return;
      }
    }
    batch_.push_back(std::move(change));
    if (wasEmpty) notify = changesAvailable_;
  }
  // Outside the lock: the consumer may drain from within its notification.
  if (notify) notify();
}

std::vector<PropertyChange> ChangeFeed::Drain() {
  std::lock_guard lock(mutex_);
  std::vector<PropertyChange> taken;
  taken.swap(batch_);
  positionInBatch_.clear();
  return taken;
}

}  // namespace kv8::forms
