#include "platform/PosixSerialDevice.h"

#include "platform/PortLockHolder.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

namespace kv8::platform {
namespace {

// CLOCK_MONOTONIC on Linux: a change of the wall clock cannot stretch or cut a read.
using SteadyClock = std::chrono::steady_clock;

// The driver stamps the block with the size of the Windows device-control block.
constexpr uint32_t kLineSettingsLength = 28;

// Unix98 pseudo-terminal slaves (/dev/pts/N) are character devices of majors 136 to 143.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

struct BaudCode {
  uint32_t bitsPerSecond;
  speed_t code;
};

constexpr BaudCode kBaudCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},
    {1800, B1800},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000},
    {4000000, B4000000},
};

struct ByteSizeCode {
  uint8_t bits;
  tcflag_t flag;
};

constexpr ByteSizeCode kByteSizeCodes[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};

std::optional<speed_t> SpeedCode(uint32_t bitsPerSecond) {
  for (const BaudCode& entry : kBaudCodes) {
    if (entry.bitsPerSecond == bitsPerSecond) return entry.code;
  }
  return std::nullopt;
}

uint32_t BitsPerSecond(speed_t code) {
  for (const BaudCode& entry : kBaudCodes) {
    if (entry.code == code) return entry.bitsPerSecond;
  }
  return 0;
}

std::optional<tcflag_t> ByteSizeFlag(uint8_t bits) {
  for (const ByteSizeCode& entry : kByteSizeCodes) {
    if (entry.bits == bits) return entry.flag;
  }
  return std::nullopt;
}

uint8_t ByteSizeBits(tcflag_t cflag) {
  for (const ByteSizeCode& entry : kByteSizeCodes) {
    if ((cflag & CSIZE) == entry.flag) return entry.bits;
  }
  return 8;
}

bool IsPseudoTerminalSlave(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const unsigned deviceMajor = major(status.st_rdev);
  return deviceMajor >= kPtySlaveMajorFirst && deviceMajor <= kPtySlaveMajorLast;
}

// Settings with no termios form are refused rather than dropped: DSR flow control and DSR
// sensitivity, error-character replacement, null stripping, abort on error, DTR handshaking, a
// non-binary line, and RTS handshaking without CTS flow control (Linux couples the two).
bool Expressible(const LineSettings& settings) {
  return settings.binary && !settings.outxDsrFlow && !settings.dsrSensitivity &&
         !settings.errorChar && !settings.nullStrip && !settings.abortOnError &&
         settings.dtrControl != ModemLineControl::Handshake &&
         (settings.rtsControl == ModemLineControl::Handshake) == settings.outxCtsFlow &&
         settings.parity <= 2 && (settings.stopBits == 0 || settings.stopBits == 2);
}

// Raw mode: every byte passes as it is (no CR/LF translation, no XON/XOFF, no echo, no signals),
// the modem status lines are ignored (CLOCAL), and closing does not touch DTR (no HUPCL). VMIN and
// VTIME 0 make read() return at once; the waiting is done by poll().
void ApplyRawDiscipline(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF | IXANY | INPCK | IGNPAR | IUCLC | IMAXBEL);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &=
      ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | XCASE);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

std::optional<termios> ToTermios(const termios& current, const LineSettings& settings,
                                 bool pseudoTerminal) {
  const std::optional<speed_t> speed = SpeedCode(settings.baudRate);
  const std::optional<tcflag_t> size = ByteSizeFlag(settings.byteSize);
  if (!Expressible(settings) || !speed || !size) return std::nullopt;
  termios t = current;
  ApplyRawDiscipline(t);
  if (pseudoTerminal) {
    // A pseudo-terminal holds only 8 data bits without parity, and glibc's tcsetattr reports
    // EINVAL when such a change is all that was asked; the requested values are kept by the
    // device object instead.
    t.c_cflag |= CS8;
  } else {
    t.c_cflag |= *size;
    if (settings.parity != 0) t.c_cflag |= PARENB;
    if (settings.parity == 1) t.c_cflag |= PARODD;
    if (settings.parityCheck) t.c_iflag |= INPCK;
  }
  if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
  if (settings.outxCtsFlow) t.c_cflag |= CRTSCTS;
  if (settings.outX) t.c_iflag |= IXON;
  if (settings.inX) t.c_iflag |= IXOFF;
  if (cfsetispeed(&t, *speed) != 0 || cfsetospeed(&t, *speed) != 0) return std::nullopt;
  return t;
}

// What the device holds, completed from `requested` where termios has no field for it.
LineSettings FromTermios(const termios& t, const LineSettings& requested, bool pseudoTerminal) {
  LineSettings settings = requested;
  settings.length = kLineSettingsLength;
  settings.baudRate = BitsPerSecond(cfgetospeed(&t));
  settings.stopBits = (t.c_cflag & CSTOPB) != 0 ? 2 : 0;
  settings.outxCtsFlow = (t.c_cflag & CRTSCTS) != 0;
  settings.outX = (t.c_iflag & IXON) != 0;
  settings.inX = (t.c_iflag & IXOFF) != 0;
  if (!pseudoTerminal) {
    settings.byteSize = ByteSizeBits(t.c_cflag);
    settings.parity = (t.c_cflag & PARENB) == 0 ? 0 : ((t.c_cflag & PARODD) != 0 ? 1 : 2);
    settings.parityCheck = (t.c_iflag & INPCK) != 0;
  }
  return settings;
}

// A driver may accept tcsetattr and quietly keep another value (a USB adapter without 5 data
// bits, an unsupported rate); the settings read back decide.
bool SameLine(const LineSettings& a, const LineSettings& b) {
  return a.baudRate == b.baudRate && a.byteSize == b.byteSize && a.parity == b.parity &&
         a.stopBits == b.stopBits && a.outxCtsFlow == b.outxCtsFlow && a.outX == b.outX &&
         a.inX == b.inX && a.parityCheck == b.parityCheck;
}

ModemLineControl LineState(int modemBits, int line) {
  return (modemBits & line) != 0 ? ModemLineControl::Enable : ModemLineControl::Disable;
}

// Opening a tty raises DTR and RTS, which some RS-485 adapters take as transmit-enable; the lines
// are set as the settings ask. A pseudo-terminal has no modem lines (ENOTTY); nothing to drive.
void DriveModemLines(int fd, const LineSettings& settings) {
  const int dtr = TIOCM_DTR;
  ioctl(fd, settings.dtrControl == ModemLineControl::Enable ? TIOCMBIS : TIOCMBIC, &dtr);
  if (settings.rtsControl != ModemLineControl::Handshake) {
    const int rts = TIOCM_RTS;
    ioctl(fd, settings.rtsControl == ModemLineControl::Enable ? TIOCMBIS : TIOCMBIC, &rts);
  }
}

// USB serial adapters hold received bytes up to 16 ms before passing them on unless asked for low
// latency, which would blur the 15 ms gap that ends a reply. Not every driver knows the request.
void RequestLowLatency(int fd) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  serial.flags |= ASYNC_LOW_LATENCY;
  ioctl(fd, TIOCSSERIAL, &serial);
}

// For a terminal this device made exclusive: the mark stays on a tty whose other side (a pty
// master) is still open, and would make our own reopen fail. A terminal that someone else holds
// is only closed: clearing the mark would open it to everyone while its holder still uses it.
void Release(int fd) {
  ioctl(fd, TIOCNXCL);
  ::close(fd);
}

// ReadyHungUp: readable, but the line reported a hang-up or error too; what is still queued can be
// read, and then the line is dead (a hung-up tty reads 0 bytes, a pty whose master closed EIO).
enum class PollOutcome { Ready, ReadyHungUp, TimedOut, Failed };

// Waits for `events` until the deadline (none: without limit). A hang-up or error without the
// readiness asked for is a failure, so a dead line never turns into a busy loop.
PollOutcome WaitFor(int fd, short events, std::optional<SteadyClock::time_point> deadline) {
  for (;;) {
    timespec timeout{};
    timespec* timeoutPointer = nullptr;
    if (deadline) {
      const auto now = SteadyClock::now();
      if (now >= *deadline) return PollOutcome::TimedOut;
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - now);
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
      timeoutPointer = &timeout;
    }
    pollfd entry{fd, events, 0};
    const int ready = ppoll(&entry, 1, timeoutPointer, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return PollOutcome::Failed;
    }
    if (ready == 0) continue;  // the deadline check above ends the wait
    const bool hungUp = (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if ((entry.revents & events) != 0)
      return hungUp ? PollOutcome::ReadyHungUp : PollOutcome::Ready;
    return PollOutcome::Failed;
  }
}

std::optional<SteadyClock::time_point> TotalDeadline(SteadyClock::time_point start,
                                                     uint32_t constantMs, uint32_t multiplierMs,
                                                     uint32_t count) {
  // Both parts 0: no total limit, as with the Windows timeouts block.
  const uint64_t totalMs = uint64_t{constantMs} + uint64_t{multiplierMs} * count;
  if (totalMs == 0) return std::nullopt;
  return start + std::chrono::milliseconds(totalMs);
}

}  // namespace

std::unique_ptr<PosixSerialDevice> PosixSerialDevice::Open(const std::string& path,
                                                           OpenFailure* failure) {
  const auto refuse = [&](int error) -> std::unique_ptr<PosixSerialDevice> {
    if (failure != nullptr) *failure = DescribeOpenFailure(path, error);
    return nullptr;
  };
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(errno);
  termios initial{};
  // TIOCEXCL keeps other openers out, but not one with CAP_SYS_ADMIN; the lock also keeps out a
  // second user of this class running as root.
  if (tcgetattr(fd, &initial) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno;
    ::close(fd);
    return refuse(error);
  }
  // Raw at once, so that nothing is echoed back onto the line before the settings are applied;
  // the four line settings stay as the device had them.
  termios raw = initial;
  const tcflag_t kept = initial.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB);
  ApplyRawDiscipline(raw);
  raw.c_cflag |= kept;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    const int error = errno;
    Release(fd);
    return refuse(error);
  }
  // A fresh open starts with an empty receive queue, as a newly opened Windows port does: bytes
  // of a late reply must not be taken for the start of the next one after a reopen.
  tcflush(fd, TCIFLUSH);
  RequestLowLatency(fd);

  auto device = std::make_unique<PosixSerialDevice>(OpenKey{}, fd, IsPseudoTerminalSlave(fd));
  LineSettings start;
  int modemBits = 0;
  if (ioctl(fd, TIOCMGET, &modemBits) == 0) {
    start.dtrControl = LineState(modemBits, TIOCM_DTR);
    start.rtsControl = LineState(modemBits, TIOCM_RTS);
  }
  device->requested_ = FromTermios(raw, start, device->pseudoTerminal_);
  return device;
}

PosixSerialDevice::PosixSerialDevice(OpenKey, int fd, bool pseudoTerminal)
    : fd_(fd), pseudoTerminal_(pseudoTerminal) {}

PosixSerialDevice::~PosixSerialDevice() {
  if (IsOpen()) Release(fd_);
}

bool PosixSerialDevice::GetLineSettings(LineSettings& settings) {
  termios current{};
  if (!IsOpen() || tcgetattr(fd_, &current) != 0) return false;
  settings = FromTermios(current, requested_, pseudoTerminal_);
  return true;
}

bool PosixSerialDevice::SetLineSettings(const LineSettings& settings) {
  termios previous{};
  if (!IsOpen() || tcgetattr(fd_, &previous) != 0) return false;
  const std::optional<termios> wanted = ToTermios(previous, settings, pseudoTerminal_);
  if (!wanted) return false;
  termios applied{};
  if (tcsetattr(fd_, TCSANOW, &*wanted) != 0 || tcgetattr(fd_, &applied) != 0 ||
      !SameLine(FromTermios(applied, settings, pseudoTerminal_), settings)) {
    // A refused change leaves the device as it was.
    tcsetattr(fd_, TCSANOW, &previous);
    return false;
  }
  DriveModemLines(fd_, settings);
  requested_ = settings;
  return true;
}

bool PosixSerialDevice::GetTimeouts(Timeouts& timeouts) {
  if (!IsOpen()) return false;
  timeouts = timeouts_;
  return true;
}

bool PosixSerialDevice::SetTimeouts(const Timeouts& timeouts) {
  if (!IsOpen()) return false;
  timeouts_ = timeouts;
  return true;
}

// The kernel's tty buffers are larger than the queues the driver asks for; nothing to set.
bool PosixSerialDevice::SetQueueSizes(uint32_t, uint32_t) {
  return IsOpen();
}

bool EmptyReadLeavesLineUp(bool pollSawHangUp, int error) {
  if (error == EINTR) return true;
  return !pollSawHangUp && (error == 0 || error == EAGAIN);
}

bool PosixSerialDevice::Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  if (!IsOpen()) return false;
  const auto start = SteadyClock::now();
  const auto totalDeadline =
      TotalDeadline(start, timeouts_.readTotalConstantMs, timeouts_.readTotalMultiplierMs, count);
  const auto interval = std::chrono::milliseconds(timeouts_.readIntervalMs);
  SteadyClock::time_point lastByteAt = start;
  while (bytesRead < count) {
    std::optional<SteadyClock::time_point> deadline = totalDeadline;
    if (bytesRead > 0 && timeouts_.readIntervalMs > 0) {
      const auto gapEnd = lastByteAt + interval;
      deadline = deadline ? std::min(*deadline, gapEnd) : gapEnd;
    }
    const PollOutcome outcome = WaitFor(fd_, POLLIN, deadline);
    if (outcome == PollOutcome::TimedOut) break;
    if (outcome == PollOutcome::Failed) return GoneWith(EIO);
    const ssize_t n = ::read(fd_, buffer + bytesRead, count - bytesRead);
    if (n > 0) {
      bytesRead += static_cast<uint32_t>(n);
      lastByteAt = SteadyClock::now();
      continue;
    }
    const int error = n < 0 ? errno : 0;
    if (EmptyReadLeavesLineUp(outcome == PollOutcome::ReadyHungUp, error)) continue;
    return GoneWith(n < 0 ? error : EIO);
  }
  return true;
}

bool PosixSerialDevice::Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) {
  bytesWritten = 0;
  if (!IsOpen()) return false;
  const auto deadline = TotalDeadline(SteadyClock::now(), timeouts_.writeTotalConstantMs,
                                      timeouts_.writeTotalMultiplierMs, count);
  while (bytesWritten < count) {
    const ssize_t n = ::write(fd_, buffer + bytesWritten, count - bytesWritten);
    if (n > 0) {
      bytesWritten += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const PollOutcome outcome = WaitFor(fd_, POLLOUT, deadline);
      if (outcome == PollOutcome::Ready) continue;
      // Output queue still full at the deadline: the line may yet drain, it is not gone.
      if (outcome == PollOutcome::TimedOut) return false;
      return GoneWith(EIO);
    }
    // A partial write is a failure; an error that says the device went away also ends the line.
    return n < 0 ? GoneWith(errno) : false;
  }
  return true;
}

bool PosixSerialDevice::GoneWith(int error) {
  // A hung-up terminal reports EIO, a vanished USB adapter ENODEV or ENXIO.
  if (error == EIO || error == ENODEV || error == ENXIO) gone_ = true;
  return false;
}

bool PosixSerialDevice::DiscardInput() {
  return IsOpen() && tcflush(fd_, TCIFLUSH) == 0;
}

bool PosixSerialDevice::Close() {
  if (!IsOpen()) return false;
  // Linux releases the descriptor even when close() reports an error (EINTR, EIO), so the device
  // cannot stay open and usable after the call; such an error is no refusal.
  Release(std::exchange(fd_, -1));
  return true;
}

}  // namespace kv8::platform
