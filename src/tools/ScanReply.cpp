/*
 * Builds the identity request a scan sends and classifies what came back. The request is function
 * 04 for two input registers, with the CRC appended low byte first. A reply must match one of two
 * exact shapes by length and function byte, an identity reply or an exception, and carry a sound
 * CRC. Anything else that is not empty is Garbled. A sound reply is then judged by its address
 * before being decoded.
 */
#include "tools/ScanReply.h"

#include "drive/RegisterMap.h"
#include "link/Crc16.h"

namespace kv8::tools {
namespace {

constexpr uint8_t kReadInputs = 0x04;
constexpr uint16_t kIdentityWords = 2;
// Address, function and byte count, then two bytes per word, then the two CRC bytes: 3 + 4 + 2 =
// 9.
constexpr size_t kIdentityReplyBytes = 3 + 2 * kIdentityWords + 2;
// Address, the function with its high bit set, the exception code, and two CRC bytes.
constexpr size_t kExceptionReplyBytes = 5;

bool SoundCrc(std::span<const uint8_t> frame) {
  // A frame needs at least an address, a function and the two CRC bytes.
  if (frame.size() < 4) return false;
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size() - 2);
  return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

uint16_t Word(std::span<const uint8_t> frame, size_t offset) {
  // Registers travel high byte first, unlike the CRC.
  return static_cast<uint16_t>((frame[offset] << 8) | frame[offset + 1]);
}

}  // namespace

std::array<uint8_t, 8> IdentityRequest(uint8_t node) {
  constexpr auto kFirst = static_cast<uint16_t>(drive::input::kSoftwareVersion);
  std::array<uint8_t, 8> request = {
      node, kReadInputs,   static_cast<uint8_t>(kFirst >> 8), static_cast<uint8_t>(kFirst & 0xFF),
      0,    kIdentityWords};
  const uint16_t crc = link::ModbusCrc16(request.data(), 6);
  request[6] = static_cast<uint8_t>(crc & 0xFF);  // low byte first on the line
  request[7] = static_cast<uint8_t>(crc >> 8);
  return request;
}

ScanVerdict JudgeScanReply(uint8_t node, std::span<const uint8_t> reply) {
  ScanVerdict verdict;
  if (reply.empty()) return verdict;
  // From here on, any reply that fails a shape or CRC check keeps this verdict.
  verdict.answer = ScanAnswer::Garbled;
  const bool identityShape = reply.size() == kIdentityReplyBytes && reply[1] == kReadInputs &&
                             reply[2] == 2 * kIdentityWords;
  const bool exceptionShape =
      reply.size() == kExceptionReplyBytes && reply[1] == (kReadInputs | 0x80);
  if (!(identityShape || exceptionShape) || !SoundCrc(reply)) return verdict;
  // The window takes a sound reply from any address; a scan must not, or one drive would be
  // listed at every node whose own request it answered.
  if (reply[0] != node) {
    verdict.answer = ScanAnswer::OtherAddress;
    verdict.address = reply[0];
    return verdict;
  }
  if (exceptionShape) {
    verdict.answer = ScanAnswer::Exception;
    verdict.exceptionCode = reply[2];
    return verdict;
  }
  verdict.answer = ScanAnswer::Found;
  verdict.identity = drive::DecodeIdentity(Word(reply, 3), Word(reply, 5));
  return verdict;
}

}  // namespace kv8::tools
