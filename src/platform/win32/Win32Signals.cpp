#include "platform/BlockedSignals.h"
#include "platform/TerminationSignals.h"

// Windows has no signals to hold back: a console's Ctrl+C ends the process the system's way, and
// a write to a pipe whose reader has gone fails with an error (there is no SIGPIPE).
namespace kv8::platform {

BlockedSignals::BlockedSignals(std::initializer_list<int>) {}

BlockedSignals::~BlockedSignals() = default;

bool BlockedSignals::TakePending() {
  return false;
}

TerminationSignals::TerminationSignals() : signals_({}) {}

bool TerminationSignals::Received() {
  return received_;
}

RestartSignal::RestartSignal() : signals_({}) {}

void IgnoreBrokenPipe() {}

}  // namespace kv8::platform
