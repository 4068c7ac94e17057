// The simulated drive's request handling, Modbus slave and boot loader, against any sequence of
// frames: no crash, no overrun, and every answer short enough for a master's frame buffer.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/SlaveCrc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv8::sim::DriveModel model;
  kv8::sim::DriveResponder responder(model);
  size_t at = 0;
  const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  // Each frame: a control byte (bit 7: enter the boot loader first; bit 6: append a valid CRC;
  // low bits: length), then its bytes.
  while (at < size) {
    const uint8_t control = next();
    if ((control & 0x80) != 0) responder.EnterBootLoader();
    kv8::sim::ReceivedFrame frame;
    const size_t length = control & 0x3F;
    for (size_t i = 0; i < length && at < size; ++i)
      frame.bytes.push_back(next());
    if ((control & 0x40) != 0) kv8::sim::AppendSlaveCrc(frame.bytes);
    const auto answer = responder.OnFrame(frame, nullptr);
    if (answer && answer->bytes.size() > 256) std::abort();
  }
  return 0;
}
