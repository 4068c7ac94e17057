/*
 * Runs simulated drives behind a pseudo-terminal. Incoming bytes go to a silence framer whose gap
 * follows the bus's current baud rate. Each complete frame goes to the bus, and its reply waits in
 * a queue sorted by due time until that time has passed. Serve is one round of this; Run repeats
 * it.
 */
#include "sim/PtyServer.h"

#include <algorithm>
#include <cstdio>

namespace kv8::sim {
namespace {

constexpr platform::Duration kIdleWait = platform::Milliseconds(20);

}  // namespace

PtyServer::PtyServer(platform::PseudoTerminalMaster& pty, DriveBus& bus, platform::Clock& clock)
    : pty_(pty), bus_(bus), clock_(clock), framer_(kMinimumSilence) {}

platform::Duration PtyServer::CharacterTime() const {
  const LineFormat& format = bus_.ListeningAt();
  // A baud rate of zero counts as one, so the division never fails.
  const uint32_t baud = format.baudRate == 0 ? 1 : format.baudRate;
  return platform::Duration(int64_t{format.BitsPerCharacter()} * 1'000'000 / baud);
}

void PtyServer::Log(const std::string& text) {
  if (log_ == nullptr) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%10.3f ",
                std::chrono::duration<double>(clock_.Now()).count());
  *log_ << stamp << text << '\n' << std::flush;
}

void PtyServer::LogFrame(const char* direction, std::span<const uint8_t> bytes) {
  if (log_ == nullptr) return;
  std::string text = direction;
  char hex[4];
  for (uint8_t byte : bytes) {
    std::snprintf(hex, sizeof hex, " %02X", byte);
    text += hex;
  }
  Log(text);
}

bool PtyServer::Serve(platform::Duration maxWait) {
  // Set every round because the bus may have changed its baud rate since the last one.
  framer_.SetSilence(std::max(CharacterTime() * 7 / 2, kMinimumSilence));
  platform::Duration now = clock_.Now();
  platform::Duration wait = maxWait;
  // The wait is cut short to the end of a pending frame and to the earliest reply, never below
  // zero, so neither is served late.
  if (const auto end = framer_.PendingEnd()) wait = std::min(wait, *end - now);
  if (!pending_.empty()) wait = std::min(wait, pending_.front().due - now);
  readBuffer_.clear();
  if (!pty_.Read(readBuffer_, std::max(wait, platform::Duration{0}))) return false;
  now = clock_.Now();
  if (!readBuffer_.empty()) framer_.Add(readBuffer_, now, now);
  // The drives advance to the present before any frame is handed to them.
  bus_.AdvanceTo(now);

  while (std::optional<ReceivedFrame> frame = framer_.Take(now)) {
    LogFrame("rx", frame->bytes);
    std::optional<Transmission> answer = bus_.OnFrame(*frame, nullptr, CharacterTime());
    if (!answer || answer->bytes.empty()) continue;
    // Delay plus one character time per byte: a reply of 8 bytes is due 8 character times after
    // its delay.
    const platform::Duration due =
        now + answer->delay + CharacterTime() * static_cast<int64_t>(answer->bytes.size());
    // Keeps the queue sorted by due time; replies due together stay in the order they were made.
    const auto at =
        std::upper_bound(pending_.begin(), pending_.end(), due,
                         [](platform::Duration d, const Pending& p) { return d < p.due; });
    pending_.insert(at, Pending{due, std::move(answer->bytes)});
  }
  while (!pending_.empty() && pending_.front().due <= clock_.Now()) {
    // What the client has not read yet stays queued before this reply: a drive cannot reach
    // into the master's input, so a late reply must be met by the master's own discipline.
    LogFrame("tx", pending_.front().bytes);
    // A failed write drops the reply and is logged, but serving goes on.
    if (!pty_.Write(pending_.front().bytes)) Log("tx failed: the client reads nothing");
    pending_.erase(pending_.begin());
  }
  return true;
}

bool PtyServer::Run(const std::function<bool()>& stopRequested) {
  while (!stopRequested()) {
    if (!Serve(kIdleWait)) return false;
  }
  return true;
}

}  // namespace kv8::sim
