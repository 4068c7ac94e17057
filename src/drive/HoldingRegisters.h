#pragma once

#include <cstdint>

namespace kv8::drive {

// Holding registers: read with FC 03, written with FC 06 (16-bit) or FC 16 (32-bit).
namespace holding {
inline constexpr int32_t kDistancePerRev = 0;
inline constexpr int32_t kPositionWindow = 1;
inline constexpr int32_t kPositionWindowTime = 2;
inline constexpr int32_t kMaxFollowingError = 3;
inline constexpr int32_t kPositionKp = 5;
inline constexpr int32_t kPositionKi = 6;
inline constexpr int32_t kAcceleration = 7;
inline constexpr int32_t kDeceleration = 8;
inline constexpr int32_t kSoftLimitDeltaPos = 9;
inline constexpr int32_t kSoftLimitDeltaNeg = 11;
inline constexpr int32_t kJogSpeed = 13;
inline constexpr int32_t kWorkSpeed = 14;
inline constexpr int32_t kCountDirection = 15;
inline constexpr int32_t kPositionOffset = 16;  // read and shown only
inline constexpr int32_t kPreset = 18;
inline constexpr int32_t kJogStepLength = 20;
inline constexpr int32_t kFirstUnused = 21;
inline constexpr int32_t kLastUnused = 40;
inline constexpr int32_t kModeWord = 41;
inline constexpr int32_t kControlWord = 42;
inline constexpr int32_t kTargetPosition = 43;
inline constexpr int32_t kBootEntry = 256;

// The parameter block: one read of registers 0 to 44.
inline constexpr int32_t kParameterBlockFirst = 0;
inline constexpr int32_t kParameterBlockCount = 45;
}  // namespace holding

}  // namespace kv8::drive
