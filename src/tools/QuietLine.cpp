#include "tools/QuietLine.h"

#include <array>

namespace kv8::tools {

void DiscardUntilQuiet(link::PortDriver& driver, int port, platform::Clock& clock) {
  const link::PortRecord* record = driver.Record(port);
  if (record == nullptr || record->handle == nullptr) return;
  platform::SerialDevice& device = *record->handle;
  // Each read ends after kQuietLineMs whatever comes; one that brought nothing found the line
  // quiet.
  platform::Timeouts quiet = record->timeouts;
  quiet.readIntervalMs = kQuietLineMs;
  quiet.readTotalMultiplierMs = 0;
  quiet.readTotalConstantMs = kQuietLineMs;
  if (!device.SetTimeouts(quiet)) return;
  const platform::Duration end = clock.Now() + platform::Milliseconds(kQuietLineLongestMs);
  std::array<uint8_t, 64> dropped{};
  uint32_t got = 0;
  while (clock.Now() < end && device.Read(dropped.data(), dropped.size(), got) && got > 0) {
  }
  device.SetTimeouts(record->timeouts);
}

}  // namespace kv8::tools
