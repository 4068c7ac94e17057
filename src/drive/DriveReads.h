#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drive/StatusBlock.h"
#include "drive/TestSnapshot.h"
#include "link/RegisterTransactions.h"

// The drive's blocks read and decoded: each runs the one transaction the panels and kv8ctl have
// always made for it and gives back the decoded data, or only the result when the read failed.
namespace kv8::drive {

template <typename T>
struct Fetched {
  link::CommResult result = link::kNotConnected;
  std::optional<T> value;  // only after a good reply of the size asked for
};

// Who answered: the software version word and the identity word, decoded.
struct DriveIdentity {
  uint8_t modelCode = 0;
  uint8_t hardwareVersion = 0;
  uint8_t softwareMajor = 0;
  uint8_t softwareMinor = 0;

  friend bool operator==(const DriveIdentity&, const DriveIdentity&) = default;
};

DriveIdentity DecodeIdentity(uint32_t softwareVersion, uint32_t driveIdentity);

// Input registers 16 and 17, the connect's identification; the link keeps the two words too.
Fetched<DriveIdentity> ReadIdentity(link::RegisterTransactions& transactions);
// Input registers 0 to 15, in normal mode.
Fetched<StatusBlock> ReadStatusBlock(link::RegisterTransactions& transactions);
// Input registers 0 to 17, in test mode.
Fetched<TestSnapshot> ReadEncoderTestBlock(link::RegisterTransactions& transactions);
// Holding registers 0 to 44: the parameter block, one value per register.
Fetched<std::vector<uint16_t>> ReadParameterBlock(link::RegisterTransactions& transactions);
// Input registers 8 and 9, high word first.
Fetched<uint32_t> ReadParameterErrorWord(link::RegisterTransactions& transactions);

}  // namespace kv8::drive
