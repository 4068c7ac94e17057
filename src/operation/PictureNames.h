#pragma once

#include <string_view>

namespace kv8::pictures {

// Names of the pictures the windows show (a control's Glyph); the front end draws them. Here,
// below the windows, because the operating tick sets the alarm-reset button's picture itself.
inline constexpr std::string_view kPictureJogPlus = "JogPlus";
inline constexpr std::string_view kPictureJogMinus = "JogMinus";
inline constexpr std::string_view kPictureStart = "Start";
// Stop button: a black square over a green band (released) or a red band (held).
inline constexpr std::string_view kPictureStopReleased = "StopReleased";
inline constexpr std::string_view kPictureStopHeld = "StopHeld";
// Emergency button: a red disc over a green band ("emergenza ON") or a red band (OFF).
inline constexpr std::string_view kPictureEmergencyOn = "EmergencyOn";
inline constexpr std::string_view kPictureEmergencyOff = "EmergencyOff";
// Alarm-reset button: a black loudspeaker over a yellow band (alarm), or without the band.
inline constexpr std::string_view kPictureAlarmResetAlarm = "AlarmResetAlarm";
inline constexpr std::string_view kPictureAlarmResetIdle = "AlarmResetIdle";
// Language selectors, 30 x 22.
inline constexpr std::string_view kPictureFlagItaly = "FlagItaly";
inline constexpr std::string_view kPictureFlagUnitedKingdom = "FlagUnitedKingdom";

}  // namespace kv8::pictures
