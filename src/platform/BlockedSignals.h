#pragma once

#include <initializer_list>

namespace kv8::platform {

// Signals held back from the calling thread while this object lives, to be collected by polling
// instead of by a handler, so that a loop acts on them between two of its steps. Create it before
// any other thread starts, so that every thread inherits the mask.
class BlockedSignals {
 public:
  explicit BlockedSignals(std::initializer_list<int> signalNumbers);
  ~BlockedSignals();
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

  // True when one of the signals was pending (it is taken); false when none was, or when they
  // could not be held back.
  bool TakePending();

 private:
  unsigned long long set_ = 0;  // one bit per signal number
  bool blocked_ = false;
};

}  // namespace kv8::platform
