#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/DriveModel.h"

namespace kv8::sim {

namespace exception {
inline constexpr uint8_t kIllegalFunction = 0x01;
inline constexpr uint8_t kIllegalDataAddress = 0x02;
inline constexpr uint8_t kIllegalDataValue = 0x03;
}  // namespace exception

struct SlaveAnswer {
  std::vector<uint8_t> reply;  // empty for a broadcast, which is carried out but not answered
  bool enterBootLoader = false;
};

// The Modbus RTU slave: one complete frame in, the drive's answer out. Nothing when the frame is
// not for this node or does not pass its CRC (a slave stays silent then). Function codes 03, 04,
// 06 and 16; exception 01 for any other function, 02 for registers the drive does not have, 03
// for a count out of range or a frame whose length does not fit its function.
std::optional<SlaveAnswer> AnswerFrame(std::span<const uint8_t> frame, uint8_t node,
                                       DriveModel& model);

}  // namespace kv8::sim
