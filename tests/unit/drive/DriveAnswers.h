#pragma once

#include <cstdint>
#include <vector>

#include "unit/link/LinkTestBench.h"

// The ways a drive can answer a request, each made from the good reply: for tables of cases that
// must come out as data or as a failure.
namespace kv8::drive::testsupport {

using link::testsupport::WithCrc;

// A read reply from node 1 whose register n holds `first` + n.
inline std::vector<uint8_t> ReadReply(uint8_t function, int registers, uint16_t first) {
  std::vector<uint8_t> reply = {0x01, function, static_cast<uint8_t>(2 * registers)};
  for (int i = 0; i < registers; ++i) {
    const auto value = static_cast<uint16_t>(first + i);
    reply.push_back(static_cast<uint8_t>(value >> 8));
    reply.push_back(static_cast<uint8_t>(value));
  }
  return WithCrc(reply);
}

struct Answer {
  const char* name;
  std::vector<uint8_t> (*reply)(std::vector<uint8_t> good);  // empty: no answer at all
  bool good;
};

inline const Answer kAnswers[] = {
    {"good reply", [](std::vector<uint8_t> good) { return good; }, true},
    {"silent drive", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, false},
    {"bad CRC",
     [](std::vector<uint8_t> good) {
       good.back() ^= 0xFF;
       return good;
     },
     false},
    {"exception reply",
     [](std::vector<uint8_t> good) {
       return WithCrc({0x01, static_cast<uint8_t>(good[1] | 0x80), 0x02});
     },
     false},
    {"reply of another shape",
     [](std::vector<uint8_t>) {
       return WithCrc({0x01, 0x04, 0x02, 0x00, 0x01});
     },
     false},
};

// Scripts the answer to the next request; a silent one too, so that later answers stay in order.
inline void Script(link::testsupport::ScriptedPeer& peer, std::vector<uint8_t> reply) {
  if (reply.empty()) {
    peer.StaySilent();
  } else {
    peer.Answer(std::move(reply));
  }
}

}  // namespace kv8::drive::testsupport
