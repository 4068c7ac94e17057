#include "platform/PseudoTerminalMaster.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace kv8::platform {
namespace {

void CloseIfOpen(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace

std::unique_ptr<PseudoTerminalMaster> PseudoTerminalMaster::Open() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return nullptr;
  char name[128] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    return nullptr;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (slave < 0 || tcgetattr(slave, &raw) != 0) {
    CloseIfOpen(slave);
    ::close(master);
    return nullptr;
  }
  // Raw from the start: a client that never sets the line discipline must still see the bytes
  // unchanged (no echo back onto the line, no CR/LF translation).
  cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  if (tcsetattr(slave, TCSANOW, &raw) != 0) {
    ::close(slave);
    ::close(master);
    return nullptr;
  }
  const int flags = fcntl(master, F_GETFL);
  if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
    ::close(slave);
    ::close(master);
    return nullptr;
  }
  return std::make_unique<PseudoTerminalMaster>(OpenKey{}, master, slave, name);
}

PseudoTerminalMaster::PseudoTerminalMaster(OpenKey, int master, int slave, std::string slavePath)
    : master_(master), slave_(slave), slavePath_(std::move(slavePath)) {}

PseudoTerminalMaster::~PseudoTerminalMaster() {
  CloseIfOpen(slave_);
  CloseIfOpen(master_);
}

bool PseudoTerminalMaster::Read(std::vector<uint8_t>& bytes, Duration timeout) {
  const auto timeoutMs = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  pollfd entry{master_, POLLIN, 0};
  const int ready = poll(&entry, 1, static_cast<int>(std::clamp<int64_t>(timeoutMs, 0, 60'000)));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  if ((entry.revents & (POLLERR | POLLNVAL)) != 0) return false;
  if ((entry.revents & POLLHUP) != 0 && (entry.revents & POLLIN) == 0) {
    // Cannot happen while our own slave descriptor is open; wait rather than spin if it does.
    poll(nullptr, 0, static_cast<int>(std::clamp<int64_t>(timeoutMs, 0, 60'000)));
    return true;
  }
  uint8_t chunk[512];
  for (;;) {
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: all that was there is taken; EIO: the slave side is closed.
    return n == 0 || errno == EAGAIN || errno == EIO;
  }
}

bool PseudoTerminalMaster::Write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  int fullRetries = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && fullRetries++ < 20) {
      // The client's input queue is full (a client that never reads); wait a little, then give up.
      pollfd entry{master_, POLLOUT, 0};
      poll(&entry, 1, 10);
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace kv8::platform
