#pragma once

#include <memory>
#include <string>

#include "platform/SerialDevice.h"

namespace kv8::platform {

// A terminal device opened through termios: raw mode, no flow control, modem lines not driven,
// exclusive use, and reads that follow the Timeouts block (n bytes, a gap after data, or a total
// time). A pseudo-terminal stands in for a serial line in tests and for the simulated drive; it
// cannot hold parity or fewer than 8 data bits, so those two settings are kept here as requested.
// After poll() said readable, read() gave no byte (0, or -1 with `error`): true when the line is
// still up. With VMIN = VTIME = 0 that happens when the bytes poll() saw were flushed meanwhile
// (the other side discarded its output); only a hang-up (poll's POLLHUP or POLLERR, read's EIO,
// a vanished device) ends the read as failed.
bool EmptyReadLeavesLineUp(bool pollSawHangUp, int error);

class PosixSerialDevice final : public SerialDevice {
 public:
  // Null when the path is missing, is no terminal, or is open already (also in another process
  // that opened it through this class); the reason then in `failure` when one is given.
  static std::unique_ptr<PosixSerialDevice> Open(const std::string& path,
                                                 OpenFailure* failure = nullptr);

 private:
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  PosixSerialDevice(OpenKey, int fd, bool pseudoTerminal);
  ~PosixSerialDevice() override;
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  bool GetLineSettings(LineSettings& settings) override;
  bool SetLineSettings(const LineSettings& settings) override;
  bool GetTimeouts(Timeouts& timeouts) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  bool SetQueueSizes(uint32_t receiveBytes, uint32_t transmitBytes) override;
  bool Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) override;
  bool Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) override;
  bool DiscardInput() override;
  bool Close() override;
  bool Gone() const override { return gone_; }

  bool IsPseudoTerminal() const { return pseudoTerminal_; }

 private:
  bool IsOpen() const { return fd_ >= 0; }
  // Remembers a hang-up or a vanished device; the call that met it then fails.
  bool GoneWith(int error);

  int fd_;
  bool pseudoTerminal_;
  // What the last accepted SetLineSettings asked for: the source of the settings that termios
  // cannot express (and, on a pseudo-terminal, of data bits, parity and parity checking).
  LineSettings requested_;
  Timeouts timeouts_;
  bool gone_ = false;
};

}  // namespace kv8::platform
