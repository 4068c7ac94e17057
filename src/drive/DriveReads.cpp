#include "drive/DriveReads.h"

#include <span>

#include "drive/HoldingRegisters.h"
#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"

namespace kv8::drive {
namespace {

// The reply's data when the read succeeded with every register asked for.
std::optional<std::span<const uint8_t>> WholeBlock(const link::ReadReply& reply, int32_t count) {
  if (!reply.Good() || reply.data.size() < 2 * static_cast<size_t>(count)) return std::nullopt;
  return std::span<const uint8_t>(reply.data);
}

}  // namespace

Fetched<StatusBlock> ReadStatusBlock(link::RegisterTransactions& transactions) {
  const link::ReadReply reply =
      transactions.FetchInputRegisters(input::kStatusBlockFirst, input::kStatusBlockCount);
  Fetched<StatusBlock> fetched{reply.result, std::nullopt};
  if (const auto data = WholeBlock(reply, input::kStatusBlockCount)) {
    fetched.value = DecodeStatusBlock(*data);
  }
  return fetched;
}

Fetched<TestSnapshot> ReadEncoderTestBlock(link::RegisterTransactions& transactions) {
  const link::ReadReply reply =
      transactions.FetchInputRegisters(test::kTestBlockFirst, test::kTestBlockCount);
  Fetched<TestSnapshot> fetched{reply.result, std::nullopt};
  if (const auto data = WholeBlock(reply, test::kTestBlockCount)) {
    fetched.value = DecodeTestSnapshot(*data);
  }
  return fetched;
}

Fetched<std::vector<uint16_t>> ReadParameterBlock(link::RegisterTransactions& transactions) {
  const link::ReadReply reply = transactions.FetchHoldingRegisters(holding::kParameterBlockFirst,
                                                                   holding::kParameterBlockCount);
  Fetched<std::vector<uint16_t>> fetched{reply.result, std::nullopt};
  if (WholeBlock(reply, holding::kParameterBlockCount)) {
    std::vector<uint16_t> registers(static_cast<size_t>(holding::kParameterBlockCount));
    for (size_t reg = 0; reg < registers.size(); ++reg)
      registers[reg] = reply.Register(static_cast<int>(reg));
    fetched.value = std::move(registers);
  }
  return fetched;
}

Fetched<uint32_t> ReadParameterErrorWord(link::RegisterTransactions& transactions) {
  const link::ReadReply reply =
      transactions.FetchInputRegisters(input::kParameterErrorWord, input::kParameterErrorCount);
  Fetched<uint32_t> fetched{reply.result, std::nullopt};
  if (const auto data = WholeBlock(reply, input::kParameterErrorCount)) {
    fetched.value = Unsigned32(*data, 0);
  }
  return fetched;
}

}  // namespace kv8::drive
