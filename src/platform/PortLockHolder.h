#pragma once

#include <string>

#include "platform/SerialDevice.h"

namespace kv8::platform {

// The process holding a whole-file lock on `path` as /proc/locks lists it; 0 when none is listed
// or the file cannot be read.
int PortLockHolder(const std::string& path, const std::string& locksFile = "/proc/locks");

// What the errno of a failed open (or of its lock or terminal check) means to the user.
OpenFailure DescribeOpenFailure(const std::string& path, int error);

}  // namespace kv8::platform
