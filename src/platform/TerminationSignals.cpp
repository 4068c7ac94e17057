#include "platform/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace kv8::platform {
namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  const sigset_t set = TerminationSet();
  blocked_ = pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

TerminationSignals::~TerminationSignals() {
  if (!blocked_) return;
  // A signal still pending would end the process at once when unblocked; take it first.
  const sigset_t set = TerminationSet();
  const timespec zero{0, 0};
  while (sigtimedwait(&set, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool TerminationSignals::Received() {
  if (received_ || !blocked_) return received_;
  const sigset_t set = TerminationSet();
  const timespec zero{0, 0};
  if (sigtimedwait(&set, nullptr, &zero) > 0) received_ = true;
  return received_;
}

void IgnoreBrokenPipe() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace kv8::platform
