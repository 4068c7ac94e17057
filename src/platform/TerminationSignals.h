#pragma once

#include "platform/BlockedSignals.h"

namespace kv8::platform {

// SIGINT and SIGTERM held back from the calling thread while this object lives, to be collected
// by polling instead of by a handler: a long-running loop ends cleanly between two of its steps.
// Create it before any other thread starts, so that every thread inherits the mask.
class TerminationSignals {
 public:
  TerminationSignals();

  // True once SIGINT or SIGTERM has arrived (and stays true).
  bool Received();

 private:
  BlockedSignals signals_;
  bool received_ = false;
};

// SIGUSR1, held back and collected the same way: the simulated drive's request for a power cycle.
class RestartSignal {
 public:
  RestartSignal();

  // True once for each SIGUSR1 (signals that came together count once).
  bool Received() { return signals_.TakePending(); }

 private:
  BlockedSignals signals_;
};

// A write to a pipe or socket whose reader has gone then fails with an error the writer handles
// (the traffic log stops with its message) instead of ending the process. Every program calls it
// first thing.
void IgnoreBrokenPipe();

}  // namespace kv8::platform
