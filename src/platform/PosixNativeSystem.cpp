/*
 * Binds the native factories to their POSIX classes, each call returning a new PosixSerialSystem
 * or PosixHostInfo owned by the caller.
 */
#include "platform/NativeSystem.h"
#include "platform/PosixHostInfo.h"
#include "platform/PosixSerialSystem.h"

namespace kv8::platform {

std::unique_ptr<SerialSystem> MakeNativeSerialSystem() {
  return std::make_unique<PosixSerialSystem>();
}

std::unique_ptr<HostInfo> MakeNativeHostInfo() {
  return std::make_unique<PosixHostInfo>();
}

}  // namespace kv8::platform
