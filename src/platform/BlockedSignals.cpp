/*
 * Keeps the constructor's signals blocked in the calling thread for the object's life, so a loop
 * can collect them by polling. The numbers are packed into a 64-bit mask, which is rebuilt as a
 * sigset_t for each call. The destructor drains pending signals before it unblocks.
 */
#include "platform/BlockedSignals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace kv8::platform {
namespace {

sigset_t SetOf(unsigned long long bits) {
  sigset_t set;
  sigemptyset(&set);
  for (int number = 1; number < 64; ++number) {
    if ((bits >> number & 1u) != 0) sigaddset(&set, number);
  }
  return set;
}

}  // namespace

BlockedSignals::BlockedSignals(std::initializer_list<int> signalNumbers) {
  for (int number : signalNumbers) {
    if (number > 0 && number < 64) set_ |= 1ull << number;
  }
  const sigset_t set = SetOf(set_);
  blocked_ = pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

BlockedSignals::~BlockedSignals() {
  if (!blocked_) return;
  // A signal still pending would act at once when unblocked; take it first.
  while (TakePending()) {
  }
  const sigset_t set = SetOf(set_);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool BlockedSignals::TakePending() {
  if (!blocked_) return false;
  const sigset_t set = SetOf(set_);
  const timespec zero{0, 0};
  // With a zero timeout, sigtimedwait returns at once; a positive result is the number of the
  // signal it took.
  return sigtimedwait(&set, nullptr, &zero) > 0;
}

}  // namespace kv8::platform
