#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "tools/Audience.h"

namespace kv8::tools {

// The streams of one kv8ctl process.
struct CtlStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// One kv8ctl process after its program name: --version, --help, or one command on the ports of
// `system`. With --json every line of `streams.out` is one JSON object, and a run that exits
// with anything but kExitSuccess ends with one "error" object (port, node, exit code and the
// message standard error showed). `stopRequested` ends a watch, and a flash or a restore between
// two records or parameters; `holdStops` is called when a flash starts what a stop must not cut
// (after its question), so that SIGINT and SIGTERM are held from then on. Returns the exit
// status.
int RunKv8ctl(std::span<const std::string> arguments, platform::SerialSystem& system,
              platform::Clock& clock, const Audience& audience,
              const std::function<bool()>& stopRequested, const CtlStreams& streams,
              const std::function<void()>& holdStops = {});

}  // namespace kv8::tools
