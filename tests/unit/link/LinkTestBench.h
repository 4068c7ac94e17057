#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "link/Crc16.h"
#include "link/Link.h"
#include "platform/FakeSerial.h"

namespace kv8::link::testsupport {

// The frame with its CRC appended, low byte first.
inline std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
  const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

// The far end of the line: hears every write and answers each with the next scripted reply; an
// empty script, or a scripted silence, leaves the request unanswered.
class ScriptedPeer {
 public:
  struct Heard {
    std::vector<uint8_t> bytes;
    platform::Duration at;
  };

  ScriptedPeer(platform::VirtualClock& clock, platform::FakeLine& line) : clock_(clock) {
    line.SetPeer([this, &line](std::span<const uint8_t> bytes, const platform::LineSettings&) {
      heard.push_back({{bytes.begin(), bytes.end()}, clock_.Now()});
      if (onHeard) onHeard();
      if (script_.empty()) return;
      std::optional<std::vector<uint8_t>> reply = std::move(script_.front());
      script_.pop_front();
      if (reply) line.TransmitToDevice(*reply);
    });
  }

  void Answer(std::vector<uint8_t> bytes) { script_.emplace_back(std::move(bytes)); }
  void StaySilent() { script_.emplace_back(std::nullopt); }

  std::vector<Heard> heard;
  std::function<void()> onHeard;

 private:
  platform::VirtualClock& clock_;
  std::deque<std::optional<std::vector<uint8_t>>> script_;
};

// A link on port 0 opened on the fake line "COM1", with a scripted peer at its far end.
struct LinkTestBench {
  LinkTestBench() : line(system.AddLine("COM1")), link(system, clock), peer(clock, line) {
    link.driver.SetPortName("COM1", 0);
    link.driver.OpenPort(0);
  }

  const PortRecord& Port() { return *link.driver.Record(0); }
  // Lets every byte still on the wire arrive and throws it away, so the next exchange starts on
  // a quiet line.
  void DrainLine() {
    clock.Sleep(platform::Milliseconds(1000));
    link.driver.ClosePort(0);
    link.driver.OpenPort(0);
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  platform::FakeLine& line;
  Link link;
  ScriptedPeer peer;
};

}  // namespace kv8::link::testsupport
