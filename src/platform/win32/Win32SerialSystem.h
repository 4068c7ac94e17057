#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SerialDevice.h"

namespace kv8::platform::win32 {

// The COM ports of a Windows system, as its port drivers announce them in the registry.
class Win32SerialSystem final : public SerialSystem {
 public:
  // "COM10" opens as "\\.\COM10".
  std::string DevicePath(const std::string& portName) const override;
  std::unique_ptr<SerialDevice> Open(const std::string& devicePath,
                                     OpenFailure* failure = nullptr) override;
  // The names under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM ("COM1", "COM10", ...).
  std::vector<std::string> ListPorts() override;
  std::vector<std::string> ConventionalPorts() const override;
};

}  // namespace kv8::platform::win32
