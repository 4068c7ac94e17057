/*
 * Turns one received RTU frame into the drive's reply. AnswerFrame checks the length, the CRC and
 * the address, then picks a handler by the function byte: a register read for 03 and 04, a single
 * write for 06 or a multiple write for 16. Each handler checks the frame length and the counts
 * before it touches the DriveModel. Replies and exceptions are built big-endian, and
 * AppendSlaveCrc adds the CRC. A broadcast is carried out but its reply is emptied, and only a
 * multiple write can raise the boot-loader flag, which comes from the model's write outcome.
 */
#include "sim/RtuSlave.h"

#include "sim/SlaveCrc.h"

namespace kv8::sim {
namespace {

constexpr uint8_t kBroadcast = 0;
// At 125 registers the reply's byte count is 2 * 125 = 250, which still fits the one-byte count
// field built below.
constexpr uint16_t kMaxReadCount = 125;
// At 123 registers the request carries 2 * 123 = 246 data bytes, checked against the one-byte
// count in frame[6].
constexpr uint16_t kMaxWriteCount = 123;

// Reads a big-endian word from offset and offset + 1, so bytes 0x01 0x2C give 300; the caller must
// have checked the frame length first.
uint16_t Word(std::span<const uint8_t> frame, size_t offset) {
  return static_cast<uint16_t>((frame[offset] << 8) | frame[offset + 1]);
}

void PutWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Sets the function's high bit, so 0x03 becomes 0x83, followed by the code and a fresh CRC; an
// exception never enters the boot loader.
SlaveAnswer Exception(uint8_t address, uint8_t function, uint8_t code) {
  std::vector<uint8_t> reply = {address, static_cast<uint8_t>(function | 0x80), code};
  AppendSlaveCrc(reply);
  return {reply, false};
}

SlaveAnswer ReadRegisters(std::span<const uint8_t> frame, DriveModel& model) {
  const uint8_t address = frame[0];
  const uint8_t function = frame[1];
  // A read request is address, function, start, count and CRC, which is exactly 8 bytes.
  if (frame.size() != 8) return Exception(address, function, exception::kIllegalDataValue);
  const uint16_t first = Word(frame, 2);
  const uint16_t count = Word(frame, 4);
  // A count of 0 or more than 125 is a data-value exception, not an address one.
  if (count == 0 || count > kMaxReadCount) {
    return Exception(address, function, exception::kIllegalDataValue);
  }
  // Only 0x03 and 0x04 reach this function, so any function other than 0x03 is an input-register
  // read.
  const bool holding = function == 0x03;
  if (holding ? !DriveModel::IsHoldingReadable(first, count)
              : !DriveModel::IsInputReadable(first, count)) {
    return Exception(address, function, exception::kIllegalDataAddress);
  }
  const std::vector<uint16_t> values =
      holding ? model.ReadHolding(first, count) : model.ReadInputs(first, count);
  // The byte count is two per register, for example 6 for a read of 3 registers.
  std::vector<uint8_t> reply = {address, function, static_cast<uint8_t>(2 * values.size())};
  for (uint16_t value : values)
    PutWord(reply, value);
  AppendSlaveCrc(reply);
  return {reply, false};
}

SlaveAnswer WriteSingle(std::span<const uint8_t> frame, DriveModel& model) {
  const uint8_t address = frame[0];
  const uint8_t function = frame[1];
  if (frame.size() != 8) return Exception(address, function, exception::kIllegalDataValue);
  const uint16_t reg = Word(frame, 2);
  // Holds the single value in a one-element array so it goes to WriteHolding like a run of values.
  const uint16_t values[] = {Word(frame, 4)};
  // The boot entry takes both its registers in one write; a single one of them is no register.
  if (!DriveModel::IsHoldingReadable(reg, 1)) {
    return Exception(address, function, exception::kIllegalDataAddress);
  }
  // The write outcome is dropped here, so a single write never asks for the boot loader.
  model.WriteHolding(reg, values);
  // The echo repeats the request, also when the drive keeps another value (a pinned register).
  return {std::vector<uint8_t>(frame.begin(), frame.end()), false};
}

SlaveAnswer WriteMultiple(std::span<const uint8_t> frame, DriveModel& model) {
  const uint8_t address = frame[0];
  const uint8_t function = frame[1];
  // Nine bytes are the seven header bytes plus the CRC with no data; the exact length is checked
  // once the counts are known.
  if (frame.size() < 9) return Exception(address, function, exception::kIllegalDataValue);
  const uint16_t first = Word(frame, 2);
  const uint16_t count = Word(frame, 4);
  const uint8_t byteCount = frame[6];
  // The three sizes must agree: a count of 2 needs byteCount 4 and a frame of 9 + 4 = 13 bytes,
  // and any mismatch is a data-value exception.
  if (count == 0 || count > kMaxWriteCount || byteCount != 2 * count ||
      frame.size() != 9u + byteCount) {
    return Exception(address, function, exception::kIllegalDataValue);
  }
  // A multiple write is checked for writability, while a single write is only checked for
  // readability.
  if (!DriveModel::IsHoldingWritable(first, count)) {
    return Exception(address, function, exception::kIllegalDataAddress);
  }
  std::vector<uint16_t> values;
  // Data words start at offset 7, right after the byte count.
  for (uint16_t i = 0; i < count; ++i)
    values.push_back(Word(frame, 7 + 2 * i));
  const WriteOutcome outcome = model.WriteHolding(first, values);
  // The reply echoes the first six bytes (address, function, start and count) with a new CRC.
  std::vector<uint8_t> reply(frame.begin(), frame.begin() + 6);
  AppendSlaveCrc(reply);
  // Only this handler can ask for the boot loader, and it does so when the model reports that
  // outcome for the write.
  return {reply, outcome == WriteOutcome::EnterBootLoader};
}

}  // namespace

std::optional<SlaveAnswer> AnswerFrame(std::span<const uint8_t> frame, uint8_t node,
                                       DriveModel& model) {
  // Address, function and CRC at least.
  if (frame.size() < 4 || !HasValidSlaveCrc(frame)) return std::nullopt;
  const uint8_t address = frame[0];
  // Frames for another node get no reply at all, not even an exception.
  if (address != node && address != kBroadcast) return std::nullopt;
  SlaveAnswer answer;
  switch (frame[1]) {
    case 0x03:
    case 0x04:
      // A broadcast read has no one to answer to.
      if (address == kBroadcast) return std::nullopt;
      answer = ReadRegisters(frame, model);
      break;
    case 0x06:
      answer = WriteSingle(frame, model);
      break;
    case 0x10:
      answer = WriteMultiple(frame, model);
      break;
    default:
      // An unknown function gets exception 01, even as a broadcast; the broadcast reply is emptied
      // below.
      answer = Exception(address, frame[1], exception::kIllegalFunction);
      break;
  }
  // The answer is still returned with an empty reply, so a broadcast multiple write can still pass
  // on its boot-loader flag.
  if (address == kBroadcast) answer.reply.clear();
  return answer;
}

}  // namespace kv8::sim
