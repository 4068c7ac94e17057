#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drive/ParameterValues.h"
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

// The parameter set and the drive's verdict on it (the parameter error word). Each part has its
// own result: after a failed block read the error word is still read, and a failed error-word
// read takes nothing from the values read. Whoever keeps a copy keeps its old data for the part
// that failed, as the panel keeps its old error word.
struct ParameterSetRead {
  Fetched<ParameterValues> values;
  Fetched<uint32_t> errorWord;

  // Both parts came: what a backup, or a read-back that judges writes, can rely on.
  bool Complete() const { return values.value.has_value() && errorWord.value.has_value(); }
};
// The parameter block read, then the error word read.
ParameterSetRead ReadParameterSet(link::RegisterTransactions& transactions);

}  // namespace kv8::drive
