#pragma once

// Two pseudo-terminals joined back to back, as a null-modem cable joins two serial ports: what
// one slave side writes, the other slave side reads. The tool opens one end, the peer the other.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "unit/platform/PseudoTerminal.h"

namespace kv8::testing {

class PtyRelay {
 public:
  PtyRelay() : thread_([this] { Run(); }) {}
  ~PtyRelay() {
    stop_ = true;
    thread_.join();
  }
  PtyRelay(const PtyRelay&) = delete;
  PtyRelay& operator=(const PtyRelay&) = delete;

  bool IsOpen() const { return tool_.IsOpen() && peer_.IsOpen(); }
  const std::string& ToolPath() const { return tool_.SlavePath(); }
  const std::string& PeerPath() const { return peer_.SlavePath(); }

 private:
  void Run() {
    while (!stop_) {
      pollfd ends[2] = {{tool_.MasterFd(), POLLIN, 0}, {peer_.MasterFd(), POLLIN, 0}};
      const int ready = poll(ends, 2, 20);
      bool moved = false;
      for (int i = 0; ready > 0 && i < 2; ++i) {
        if ((ends[i].revents & POLLIN) == 0) continue;
        uint8_t chunk[512];
        const ssize_t n = ::read(ends[i].fd, chunk, sizeof chunk);
        if (n <= 0) continue;
        moved = true;
        const int to = ends[1 - i].fd;
        for (ssize_t done = 0; done < n;) {
          const ssize_t w = ::write(to, chunk + done, static_cast<size_t>(n - done));
          if (w <= 0) break;
          done += w;
        }
      }
      // A master reports a hang-up while its slave side is closed (the tool closes and reopens
      // its port after a bad reply): nothing to copy then, and no reason to spin.
      if (ready > 0 && !moved) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  PseudoTerminal tool_;
  PseudoTerminal peer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kv8::testing
