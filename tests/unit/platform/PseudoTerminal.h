/*
 * Wraps the master side of a pseudo-terminal. The constructor opens, grants and unlocks it and
 * records the slave's name, leaving IsOpen false if any step fails. Send and Receive move bytes
 * through the master. CloseMaster, also run by the destructor, drops the master so the slave side
 * loses its far end. Copying is deleted so one object owns the descriptor.
 */
#pragma once

// A pseudo-terminal whose slave side stands in for a serial port; the test holds the master side
// and plays the other end of the line.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kv8::testing {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      CloseMaster();
      return;
    }
    char name[128] = {};
    // ptsname_r writes into this buffer rather than the shared static one that ptsname uses.
    if (ptsname_r(master_, name, sizeof name) != 0) {
      CloseMaster();
      return;
    }
    slavePath_ = name;
  }
  ~PseudoTerminal() { CloseMaster(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0; }
  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  bool Send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      // A short write is continued where it stopped; an error or a zero-byte write gives up.
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // What the device wrote: up to `count` bytes, waiting at most `timeoutMs` in all.
  std::vector<uint8_t> Receive(size_t count, int timeoutMs = 2000) {
    std::vector<uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // The time left is recomputed each round, so the whole call, not each poll, stays within
      // timeoutMs.
      if (left.count() <= 0) break;
      pollfd entry{master_, POLLIN, 0};
      if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
      // A poll result without POLLIN, such as only POLLHUP, ends the wait with what was gathered.
      if ((entry.revents & POLLIN) == 0) break;
      uint8_t chunk[256];
      // Never asks for more than count minus what is already held, so no byte past count is
      // consumed.
      const size_t want = std::min(sizeof chunk, count - bytes.size());
      const ssize_t n = ::read(master_, chunk, want);
      if (n <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
  }

  void CloseMaster() {
    // Setting -1 makes a later call, such as the destructor's after an explicit close, do nothing.
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace kv8::testing
