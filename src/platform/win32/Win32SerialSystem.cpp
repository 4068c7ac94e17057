/*
 * Implements the Windows serial system mostly by handing work to other code. Port names become
 * device paths through ComDevicePath, and opening goes to Win32SerialDevice. The port list is the
 * values of the registry's SERIALCOMM key, filtered by ListedComPorts. A key that cannot be opened
 * gives an empty list, not an error.
 */
#include "platform/win32/Win32SerialSystem.h"

#include <windows.h>

#include "platform/win32/Win32SerialDevice.h"
#include "platform/win32/Win32SerialRules.h"

namespace kv8::platform::win32 {
namespace {

// Each value of the key is one port: its name is the driver's device, its data the COM name.
std::vector<std::string> SerialCommValues() {
  std::vector<std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return values;
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameLength = sizeof name;
    BYTE data[256];
    // One byte is held back so that even a string filling the buffer can be terminated at
    // data[dataLength].
    DWORD dataLength = sizeof data - 1;
    DWORD type = 0;
    const LSTATUS status =
        RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength);
    if (status == ERROR_NO_MORE_ITEMS) break;
    // A value too long for the buffers, or one that is not a plain string, is skipped and
    // enumeration goes on at the next index.
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    // Registry strings need not end in a NUL.
    data[dataLength] = 0;
    values.emplace_back(reinterpret_cast<const char*>(data));
  }
  RegCloseKey(key);
  return values;
}

}  // namespace

std::string Win32SerialSystem::DevicePath(const std::string& portName) const {
  return ComDevicePath(portName);
}

std::unique_ptr<SerialDevice> Win32SerialSystem::Open(const std::string& devicePath,
                                                      OpenFailure* failure) {
  return Win32SerialDevice::Open(devicePath, failure);
}

std::vector<std::string> Win32SerialSystem::ListPorts() {
  return ListedComPorts(SerialCommValues());
}

std::vector<std::string> Win32SerialSystem::ConventionalPorts() const {
  // A fixed list that does not consult the registry.
  return {"COM1", "COM2", "COM3", "COM4"};
}

}  // namespace kv8::platform::win32
