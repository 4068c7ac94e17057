#include "link/LinePace.h"

#include <algorithm>

namespace kv8::link {

platform::Duration LinePace::CharacterTime() const {
  const platform::LineSettings& settings = driver_.CurrentRecord().lineSettings;
  const int64_t baud = settings.baudRate == 0 ? 1 : settings.baudRate;
  return platform::Duration(int64_t{platform::BitsPerCharacter(settings)} * 1'000'000 / baud);
}

platform::Duration LinePace::WireTime(uint32_t bytes) const {
  return CharacterTime() * static_cast<int64_t>(bytes);
}

void LinePace::AwaitSilence() {
  if (!fast_ || !lineBusyUntil_) return;
  const platform::Duration quietFrom =
      std::max(*lineBusyUntil_, requestEnd_) + CharacterTime() * kFrameGapTenthsOfCharacter / 10;
  const platform::Duration now = clock_.Now();
  if (now < quietFrom) clock_.Sleep(quietFrom - now);
}

void LinePace::NoteFrameWritten(uint32_t bytes) {
  requestEnd_ = clock_.Now() + WireTime(bytes);
  lineBusyUntil_ = requestEnd_;
}

CommResult LinePace::StartReplyRead(int port, uint32_t count, uint32_t replyBytes) {
  replyDeadline_ =
      requestEnd_ + platform::Milliseconds(kFastReplyAllowanceMs) + WireTime(replyBytes);
  driver_.ForgetReceived(port);
  return ReadOn(port, count);
}

CommResult LinePace::ContinueReplyRead(int port, uint32_t count) {
  return ReadOn(port, count);
}

CommResult LinePace::ReadOn(int port, uint32_t count) {
  const platform::Duration left = replyDeadline_ - clock_.Now();
  // Whole milliseconds, rounded up: the device counts no finer, and a read of 0 ms would wait
  // without end. Past the deadline nothing more is read.
  const int64_t leftMs = (left.count() + 999) / 1000;
  if (leftMs <= 0) return kCommOk;
  return driver_.ReadOnWithin(port, count, static_cast<uint32_t>(leftMs));
}

void LinePace::NoteReplyReadEnded(int port) {
  const platform::Duration now = clock_.Now();
  // An answer that came shows that the request had left the wire, whatever its wire time at the
  // port's baud rate (a pseudo-terminal has none).
  const PortRecord* record = driver_.Record(port);
  if (record != nullptr && record->bytesRead > 0) requestEnd_ = std::min(requestEnd_, now);
  lineBusyUntil_ = std::max(now, requestEnd_);
}

}  // namespace kv8::link
