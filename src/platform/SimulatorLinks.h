#pragma once

#include <optional>
#include <string>

namespace kv8::platform {

// The folder in which a running simulated drive publishes its ports, one symbolic link to a
// pseudo-terminal slave per port: ${XDG_RUNTIME_DIR}/kv8-sim, or /tmp/kv8-sim without a runtime
// directory. The simulator writes the links and the port listing reads them.
std::string SimulatorLinkFolder();

// Beside each published link the simulator holds a lock file ("<link>.lock", holding its pid)
// for as long as it runs. The system drops the lock when the process ends, however it ends, so a
// link whose lock nobody holds was left by a simulator killed before it could remove it; its
// pseudo-terminal's number may by now belong to an unrelated terminal.
std::string SimulatorLinkLockPath(const std::string& linkPath);

// The lock of one published link, held while this object lives; the lock file goes with it.
class SimulatorLinkLock {
 public:
  // Nothing when a running simulator holds it, or the file cannot be made.
  static std::optional<SimulatorLinkLock> Acquire(const std::string& linkPath);

  SimulatorLinkLock(SimulatorLinkLock&& other) noexcept;
  SimulatorLinkLock& operator=(SimulatorLinkLock&&) = delete;
  SimulatorLinkLock(const SimulatorLinkLock&) = delete;
  SimulatorLinkLock& operator=(const SimulatorLinkLock&) = delete;
  ~SimulatorLinkLock();

 private:
  SimulatorLinkLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::string path_;
  int fd_ = -1;
};

// True while a running simulator holds the lock beside `linkPath`.
bool IsLiveSimulatorLink(const std::string& linkPath);

// True for a symbolic link that a simulator published and that no running simulator holds: its
// lock file is there and free, or, in `simulatorFolder`, missing. Other paths are never stale.
bool IsStaleSimulatorLink(const std::string& path,
                          const std::string& simulatorFolder = SimulatorLinkFolder());

}  // namespace kv8::platform
