/*
 * Runs each block read of the drive and decodes its data. Decoded joins a read reply with a
 * decoder: the result is always passed on, the value only when the reply is good and long enough.
 * ReadIdentity instead decodes the two words that the transactions keep after their identity read.
 * ReadParameterSet chains the parameter block and the error word, each with its own result.
 */
#include "drive/DriveReads.h"

#include <span>

#include "drive/HoldingRegisters.h"
#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"

namespace kv8::drive {
namespace {

// The read's result, and its data decoded when it succeeded with every register asked for.
template <typename T, typename Decode>
Fetched<T> Decoded(const link::ReadReply& reply, int32_t count, Decode decode) {
  // The value starts empty, so a failed or short reply carries only its result.
  Fetched<T> fetched{reply.result, std::nullopt};
  // Two data bytes per register: the 45-register parameter block needs at least 90 bytes, and
  // extra bytes are allowed.
  if (reply.Good() && reply.data.size() >= 2 * static_cast<size_t>(count)) {
    fetched.value = decode(std::span<const uint8_t>(reply.data));
  }
  return fetched;
}

}  // namespace

DriveIdentity DecodeIdentity(uint32_t softwareVersion, uint32_t driveIdentity) {
  return {.modelCode = ModelCode(driveIdentity),
          .hardwareVersion = HardwareVersion(driveIdentity),
          .softwareMajor = MajorVersion(softwareVersion),
          .softwareMinor = MinorVersion(softwareVersion)};
}

Fetched<DriveIdentity> ReadIdentity(link::RegisterTransactions& transactions) {
  // The identity words are read back from the transactions and decoded only when the read returned
  // kCommOk.
  Fetched<DriveIdentity> fetched{transactions.ReadIdentity(), std::nullopt};
  if (fetched.result == link::kCommOk) {
    fetched.value = DecodeIdentity(transactions.SoftwareVersion(), transactions.DriveIdentity());
  }
  return fetched;
}

Fetched<StatusBlock> ReadStatusBlock(link::RegisterTransactions& transactions) {
  return Decoded<StatusBlock>(
      transactions.FetchInputRegisters(input::kStatusBlockFirst, input::kStatusBlockCount),
      input::kStatusBlockCount, DecodeStatusBlock);
}

Fetched<TestSnapshot> ReadEncoderTestBlock(link::RegisterTransactions& transactions) {
  return Decoded<TestSnapshot>(
      transactions.FetchInputRegisters(test::kTestBlockFirst, test::kTestBlockCount),
      test::kTestBlockCount, DecodeTestSnapshot);
}

Fetched<std::vector<uint16_t>> ReadParameterBlock(link::RegisterTransactions& transactions) {
  return Decoded<std::vector<uint16_t>>(
      transactions.FetchHoldingRegisters(holding::kParameterBlockFirst,
                                         holding::kParameterBlockCount),
      holding::kParameterBlockCount, [](std::span<const uint8_t> data) {
        // One value per register, register r taken through Unsigned16 at index r.
        std::vector<uint16_t> registers(static_cast<size_t>(holding::kParameterBlockCount));
        for (size_t reg = 0; reg < registers.size(); ++reg)
          registers[reg] = Unsigned16(data, static_cast<int>(reg));
        return registers;
      });
}

Fetched<uint32_t> ReadParameterErrorWord(link::RegisterTransactions& transactions) {
  return Decoded<uint32_t>(
      transactions.FetchInputRegisters(input::kParameterErrorWord, input::kParameterErrorCount),
      input::kParameterErrorCount,
      [](std::span<const uint8_t> data) { return Unsigned32(data, 0); });
}

ParameterSetRead ReadParameterSet(link::RegisterTransactions& transactions) {
  ParameterSetRead read;
  const Fetched<std::vector<uint16_t>> block = ReadParameterBlock(transactions);
  // The block's result is kept even when no values could be decoded.
  read.values.result = block.result;
  if (block.value) read.values.value = ParameterValues::FromRegisters(*block.value);
  // Read whatever the block's outcome, so the error word carries its own result.
  read.errorWord = ReadParameterErrorWord(transactions);
  return read;
}

}  // namespace kv8::drive
