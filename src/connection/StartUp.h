#pragma once

#include <cstdint>
#include <string_view>

#include "forms/Control.h"
#include "link/PortDriver.h"
#include "platform/HostInfo.h"

namespace kv8::connection {

// 1 exactly when the computer's name begins with the reserved prefix, compared case-sensitively
// over its first four characters; 0 also when the system cannot tell the name.
uint8_t ComputeReservedAccess(const platform::HostInfo& host, std::string_view prefix);

// The port box offers the ports the system lists, sorted; when it lists none, the platform's
// conventional names. The box starts with the first item.
void FillPortList(forms::Control& portBox, link::PortDriver& driver);
// The same list again, keeping the box's text (and so its choice when that is still listed).
void RefillPortList(forms::Control& portBox, link::PortDriver& driver);

}  // namespace kv8::connection
