#pragma once

#include <string_view>

namespace kv8::operation {

// The alarm-reset button's two pictures, by the names the front end draws (the window's own
// picture table uses the same names). The stop and emergency pictures are taken from the hidden
// images that hold them.
inline constexpr std::string_view kPictureAlarmResetAlarm = "AlarmResetAlarm";
inline constexpr std::string_view kPictureAlarmResetIdle = "AlarmResetIdle";

}  // namespace kv8::operation
