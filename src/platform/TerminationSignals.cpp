/*
 * Builds the blocked signal sets that the two classes poll, and makes SIGPIPE ignored for the
 * whole process.
 */
#include "platform/TerminationSignals.h"

#include <signal.h>

namespace kv8::platform {

TerminationSignals::TerminationSignals() : signals_({SIGINT, SIGTERM}) {}

bool TerminationSignals::Received() {
  // Latches: once a pending signal has been taken, later calls return true without asking again.
  if (!received_ && signals_.TakePending()) received_ = true;
  return received_;
}

RestartSignal::RestartSignal() : signals_({SIGUSR1}) {}

void IgnoreBrokenPipe() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace kv8::platform
