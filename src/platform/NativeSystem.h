#pragma once

#include <memory>

#include "platform/HostInfo.h"
#include "platform/SerialDevice.h"

namespace kv8::platform {

// The running system's own serial ports and computer name, for the programs' main(): termios
// devices on Linux, COM ports on Windows. Nothing above this folder knows which.
std::unique_ptr<SerialSystem> MakeNativeSerialSystem();
std::unique_ptr<HostInfo> MakeNativeHostInfo();

}  // namespace kv8::platform
