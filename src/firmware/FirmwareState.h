#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv8::firmware {

// What the firmware transfer holds between the start and the ticks that stream the image.
// FirmwareTransferActive and UpgradeCompleted live in the poll state, which the other cycles read.
struct FirmwareState {
  bool FirmwareFileSelected = false;  // stays set for the run once a file was chosen
  std::string path;
  // 0 for none; only zero or non-zero matters. A failed record aborts on the next tick.
  int32_t TransferFault = 0;
  std::vector<uint8_t> FirmwareImage;
  size_t cursor = 0;  // the next record to send
  int32_t ImageSize = 0;
  int32_t SentBytes = 0;  // acknowledged records, heads included
  // The records up to and including the one marked "7": what is sent, and what the progress
  // counts against.
  int32_t transferBytes = 0;
  int32_t recordsTotal = 0;
  int32_t recordsSent = 0;
  // Set by the first start that got as far as the transfer: the panel keeps what it shows.
  bool transferStarted = false;
};

}  // namespace kv8::firmware
