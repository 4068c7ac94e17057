#pragma once

// A peer on the master side of a pseudo-terminal that hears each 8-byte request and gives the
// next answer of its script: the misbehaving drives of the link's peer tests.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "link/Crc16.h"
#include "unit/platform/PseudoTerminal.h"

namespace kv8::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes WithCrc(Bytes frame) {
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Answers to "read-input 16 2" (the identity) and "read-input 0 2" (the status words).
inline const Bytes kIdentityReply = WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01});
inline const Bytes kStatusReply = WithCrc({0x01, 0x04, 0x04, 0x00, 0x00, 0x00, 0x21});

// One answer of the peer: after `delay` from hearing the request, these bytes, in `pieces`
// nearly equal parts `pieceGap` apart (a USB adapter or a slow drive hands a reply over so).
struct Answer {
  std::chrono::milliseconds delay;
  Bytes bytes;
  int pieces = 1;
  std::chrono::milliseconds pieceGap{0};
};

inline constexpr size_t kRequestBytes = 8;

// The next request, waiting up to 3 s. While the link closes and reopens its port the master
// side reports a hang-up, which only means: try again.
inline bool HearRequest(PseudoTerminal& pty) {
  size_t heard = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (heard < kRequestBytes && std::chrono::steady_clock::now() < deadline) {
    const size_t got = pty.Receive(kRequestBytes - heard, 50).size();
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    heard += got;
  }
  return heard == kRequestBytes;
}

inline void Give(PseudoTerminal& pty, const Answer& answer) {
  const size_t pieces = static_cast<size_t>(std::max(answer.pieces, 1));
  const size_t pieceBytes = (answer.bytes.size() + pieces - 1) / pieces;
  for (size_t at = 0; at < answer.bytes.size(); at += pieceBytes) {
    if (at > 0) std::this_thread::sleep_for(answer.pieceGap);
    const size_t end = std::min(at + pieceBytes, answer.bytes.size());
    pty.Send(Bytes(answer.bytes.begin() + static_cast<ptrdiff_t>(at),
                   answer.bytes.begin() + static_cast<ptrdiff_t>(end)));
  }
}

// Hears each request on the master side and gives the next scripted answer.
class ScriptedPtyPeer {
 public:
  ScriptedPtyPeer(PseudoTerminal& pty, std::vector<Answer> script)
      : thread_([&pty, script = std::move(script)] {
          for (const Answer& answer : script) {
            if (!HearRequest(pty)) return;
            std::this_thread::sleep_for(answer.delay);
            Give(pty, answer);
          }
        }) {}
  ~ScriptedPtyPeer() { thread_.join(); }
  ScriptedPtyPeer(const ScriptedPtyPeer&) = delete;
  ScriptedPtyPeer& operator=(const ScriptedPtyPeer&) = delete;

 private:
  std::thread thread_;
};

}  // namespace kv8::testing
