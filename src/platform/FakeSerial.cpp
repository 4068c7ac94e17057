/*
 * Serial lines in virtual time. A FakeLine queues the peer's bytes with their arrival times and
 * hands each device write to the peer once its last character has left the wire. A
 * FakeSerialDevice uses its line only while it is neither closed nor outlived by an unplug, which
 * it detects by comparing the unplug counter it copied at open. A FakeSerialSystem finds lines by
 * name. Reads advance the clock, so scheduled events, such as peer replies, run while a read
 * waits.
 */
#include "platform/FakeSerial.h"

#include <algorithm>

namespace kv8::platform {

Duration FakeLine::CharacterTime() const {
  // A zero baud rate counts as 1, so the division never divides by zero. With 10 bits per
  // character at 19200 baud, 10'000'000 / 19200 truncates to 520 us.
  const uint32_t baud = settings_.baudRate == 0 ? 1 : settings_.baudRate;
  return Duration(int64_t{BitsPerCharacter(settings_)} * 1'000'000 / baud);
}

void FakeLine::TransmitToDevice(std::span<const uint8_t> bytes) {
  const Duration character = CharacterTime();
  // Peer transmissions queue and never overlap. At time 0 with 520 us per character, three bytes
  // arrive at 520, 1040 and 1560 us.
  Duration t = std::max(clock_.Now(), peerTransmitFreeAt_);
  for (uint8_t b : bytes) {
    t += character;
    toDevice_.push_back({b, t});
  }
  peerTransmitFreeAt_ = t;
}

void FakeLine::RefuseSetting(Setting setting, bool refuse) {
  refusedSettings_[setting] = refuse;
}

void FakeLine::DropArrivedBytes() {
  // What arrives while the port is closed, or is still queued when it closes, is lost.
  while (!toDevice_.empty() && toDevice_.front().time <= clock_.Now())
    toDevice_.pop_front();
}

void FakeLine::Unplug() {
  unplugged_ = true;
  // Raising the counter makes every device opened before this point report Gone, even after
  // Replug.
  ++plugging_;
  open_ = false;
  toDevice_.clear();
  settings_ = LineSettings{};
}

bool FakeLine::Open(OpenFailure* failure) {
  const auto refuse = [failure](OpenFailureReason reason) {
    if (failure != nullptr) *failure = {reason, 0};
    return false;
  };
  if (unplugged_ || refuseOpen_) return refuse(OpenFailureReason::NoSuchPort);
  if (open_) return refuse(OpenFailureReason::Busy);
  // Bytes that arrived while the port was closed are discarded; bytes still on the wire stay
  // queued.
  DropArrivedBytes();
  open_ = true;
  ++openCount_;
  return true;
}

bool FakeLine::Close() {
  if (refuseClose_) return false;
  DropArrivedBytes();
  open_ = false;
  return true;
}

bool FakeLine::SetLineSettings(const LineSettings& settings) {
  auto refused = [&](Setting s) {
    auto it = refusedSettings_.find(s);
    return it != refusedSettings_.end() && it->second;
  };
  // A refused setting fails only when it changes, so writing back its current value succeeds.
  if ((settings.baudRate != settings_.baudRate && refused(Setting::BaudRate)) ||
      (settings.byteSize != settings_.byteSize && refused(Setting::ByteSize)) ||
      (settings.parity != settings_.parity && refused(Setting::Parity)) ||
      (settings.stopBits != settings_.stopBits && refused(Setting::StopBits))) {
    return false;
  }
  settings_ = settings;
  return true;
}

bool FakeLine::Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  if (failReads_) return false;
  const Duration start = clock_.Now();
  // Total timeout is the constant plus the multiplier times the count. For example, 100 ms plus 2
  // ms times 10 bytes ends the read 120 ms after it starts.
  const Duration deadline = start + Milliseconds(timeouts_.readTotalConstantMs +
                                                 int64_t{timeouts_.readTotalMultiplierMs} * count);
  const Duration interval = Milliseconds(timeouts_.readIntervalMs);
  Duration lastArrival = start;
  while (bytesRead < count) {
    if (!toDevice_.empty() && toDevice_.front().time <= clock_.Now()) {
      buffer[bytesRead++] = toDevice_.front().byte;
      // A byte that arrived before the read began counts as arriving at its start, for the
      // interval timeout.
      lastArrival = std::max(toDevice_.front().time, start);
      toDevice_.pop_front();
      continue;
    }
    Duration limit = deadline;
    if (bytesRead > 0 && timeouts_.readIntervalMs > 0)
      limit = std::min(limit, lastArrival + interval);
    if (clock_.Now() >= limit) break;
    Duration next = limit;
    if (!toDevice_.empty()) next = std::min(next, toDevice_.front().time);
    // The clock jumps to the earliest of the limit, the next arrival and the next scheduled event,
    // so a reply scheduled during the wait can arrive before the read gives up.
    if (auto event = clock_.NextEventTime()) next = std::min(next, std::max(*event, clock_.Now()));
    clock_.AdvanceTo(next);
  }
  // A read that times out still returns true; the shortfall shows only in bytesRead.
  return true;
}

bool FakeLine::Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) {
  bytesWritten = 0;
  if (failWrites_) return false;
  std::vector<uint8_t> bytes(buffer, buffer + count);
  // Device writes queue behind one another: this one ends count character times after now, or
  // after the previous write ends if that is later.
  const Duration end =
      std::max(clock_.Now(), deviceTransmitFreeAt_) + CharacterTime() * static_cast<int64_t>(count);
  deviceTransmitFreeAt_ = end;
  // The settings are captured at the time of the write, so a later change does not alter how the
  // peer receives these bytes.
  clock_.Schedule(end, [this, bytes = std::move(bytes), sentWith = settings_] {
    if (peer_) peer_(bytes, sentWith);
  });
  bytesWritten = count;
  return true;
}

bool FakeSerialDevice::GetLineSettings(LineSettings& settings) {
  if (!Live()) return false;
  settings = line_.settings_;
  return true;
}

bool FakeSerialDevice::SetLineSettings(const LineSettings& settings) {
  return Live() && line_.SetLineSettings(settings);
}

bool FakeSerialDevice::GetTimeouts(Timeouts& timeouts) {
  if (!Live()) return false;
  timeouts = line_.timeouts_;
  return true;
}

bool FakeSerialDevice::SetTimeouts(const Timeouts& timeouts) {
  if (!Live()) return false;
  line_.timeouts_ = timeouts;
  return true;
}

bool FakeSerialDevice::SetQueueSizes(uint32_t, uint32_t) {
  return Live();
}

bool FakeSerialDevice::Read(uint8_t* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  return Live() && line_.Read(buffer, count, bytesRead);
}

bool FakeSerialDevice::Write(const uint8_t* buffer, uint32_t count, uint32_t& bytesWritten) {
  bytesWritten = 0;
  return Live() && line_.Write(buffer, count, bytesWritten);
}

bool FakeSerialDevice::DiscardInput() {
  if (!Live()) return false;
  line_.DropArrivedBytes();
  return true;
}

bool FakeSerialDevice::Close() {
  if (closed_) return false;
  // The line an unplugged device belonged to is closed already, and may be another's by now.
  if (!Gone() && !line_.Close()) return false;
  closed_ = true;
  return true;
}

FakeLine& FakeSerialSystem::AddLine(const std::string& name) {
  if (FakeLine* existing = Line(name)) return *existing;
  lines_.emplace_back(name, std::make_unique<FakeLine>(clock_));
  return *lines_.back().second;
}

FakeLine* FakeSerialSystem::Line(const std::string& name) {
  for (auto& [lineName, line] : lines_) {
    if (lineName == name) return line.get();
  }
  return nullptr;
}

std::unique_ptr<SerialDevice> FakeSerialSystem::Open(const std::string& devicePath,
                                                     OpenFailure* failure) {
  FakeLine* line = Line(devicePath);
  if (line == nullptr) {
    if (failure != nullptr) *failure = {OpenFailureReason::NoSuchPort, 0};
    return nullptr;
  }
  if (!line->Open(failure)) return nullptr;
  return std::make_unique<FakeSerialDevice>(*line);
}

std::vector<std::string> FakeSerialSystem::ListPorts() {
  if (listed_) return *listed_;
  std::vector<std::string> names;
  for (const auto& [name, line] : lines_)
    names.push_back(name);
  return names;
}

std::vector<std::string> FakeSerialSystem::ConventionalPorts() const {
  return {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
}

}  // namespace kv8::platform
