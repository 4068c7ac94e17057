/*
 * Supplies the Windows factories: a Win32SerialSystem for the ports, and host info giving the
 * computer name from GetComputerNameA.
 */
#include <windows.h>

#include "platform/NativeSystem.h"
#include "platform/win32/Win32SerialSystem.h"

namespace kv8::platform {
namespace {

// The computer's NetBIOS name (GetComputerNameA).
class Win32HostInfo final : public HostInfo {
 public:
  std::optional<std::string> ComputerName() const override {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = sizeof name;
    // On success, length holds the characters copied without the terminating null; a failure or an
    // empty name gives nothing.
    if (!GetComputerNameA(name, &length) || length == 0) return std::nullopt;
    return std::string(name, length);
  }
};

}  // namespace

std::unique_ptr<SerialSystem> MakeNativeSerialSystem() {
  return std::make_unique<win32::Win32SerialSystem>();
}

std::unique_ptr<HostInfo> MakeNativeHostInfo() {
  return std::make_unique<Win32HostInfo>();
}

}  // namespace kv8::platform
