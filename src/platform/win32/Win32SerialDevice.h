#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/SerialDevice.h"

namespace kv8::platform::win32 {

// A COM port opened through the Win32 communications API, synchronous: exclusive (Windows allows
// one handle per port), reads that follow the timeouts block as the port driver applies it.
class Win32SerialDevice final : public SerialDevice {
 public:
  // Null when the port is missing, in use or no serial device; the reason then in `failure`.
  static std::unique_ptr<Win32SerialDevice> Open(const std::string& devicePath,
                                                 OpenFailure* failure = nullptr);

 private:
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  Win32SerialDevice(OpenKey, HANDLE handle);
  ~Win32SerialDevice() override;
  Win32SerialDevice(const Win32SerialDevice&) = delete;
  Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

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

 private:
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Remembers an error that means the port has gone; the call that met it fails either way.
  bool Failed();

  HANDLE handle_;
  bool gone_ = false;
};

}  // namespace kv8::platform::win32
