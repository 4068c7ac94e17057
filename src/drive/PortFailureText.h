#pragma once

#include <string>

#include "platform/SerialDevice.h"

namespace kv8::drive {

// Why a port would not open, as one sentence, with the process holding it when the system named
// one: the window's status line and kv8ctl say the same.
std::string PortFailureText(const platform::OpenFailure& failure, bool english);

}  // namespace kv8::drive
