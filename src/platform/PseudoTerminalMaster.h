#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace kv8::platform {

// The master side of a pseudo-terminal, for a program that plays a device on a serial line: its
// slave side is the "port" another program opens. The slave is kept open here as well, so the
// master never sees a hang-up while no client holds the port and a client may close and reopen
// it any number of times.
class PseudoTerminalMaster {
 public:
  // Null when the system gives no pseudo-terminal.
  static std::unique_ptr<PseudoTerminalMaster> Open();

 private:
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  PseudoTerminalMaster(OpenKey, int master, int slave, std::string slavePath);
  ~PseudoTerminalMaster();
  PseudoTerminalMaster(const PseudoTerminalMaster&) = delete;
  PseudoTerminalMaster& operator=(const PseudoTerminalMaster&) = delete;

  // The path a client opens (/dev/pts/N).
  const std::string& SlavePath() const { return slavePath_; }

  // Waits at most `timeout` for bytes the client wrote and appends what is there. False only when
  // the pseudo-terminal itself failed.
  bool Read(std::vector<uint8_t>& bytes, Duration timeout);
  // Sends bytes to the client; false when they could not all be queued.
  bool Write(std::span<const uint8_t> bytes);

 private:
  int master_;
  int slave_;
  std::string slavePath_;
};

}  // namespace kv8::platform
