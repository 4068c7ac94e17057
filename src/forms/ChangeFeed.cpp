#include "forms/ChangeFeed.h"

#include <iterator>
#include <utility>
#include <variant>

namespace kv8::forms {
namespace {

// Memo content is a sequence of operations (set, append); merging two of them would reorder it.
// So is a trend plot's (rows, cleared).
bool Coalesces(Property property) {
  return property != Property::Lines && !IsChangeOnly(property);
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
    } else if (change.property == Property::SamplesAdded) {
      // A plot's rows join its rows still in the batch, unless it was cleared since: one change
      // per batch, however many samples came. Their order among other changes does not matter.
      Key key{change.form, change.control, change.property};
      auto [it, inserted] = positionInBatch_.try_emplace(std::move(key), batch_.size());
      if (!inserted) {
        auto& rows = std::get<std::vector<std::string>>(batch_[it->second].value);
        auto& more = std::get<std::vector<std::string>>(change.value);
        rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
        return;
      }
    } else if (change.property == Property::SamplesCleared) {
      positionInBatch_.erase(Key{change.form, change.control, Property::SamplesAdded});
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
