#include "tools/Broadcast.h"

#include <array>

#include "link/RegisterTransactions.h"

namespace kv8::tools {
namespace {

// The Modbus function codes of the writes.
constexpr int32_t kWriteSingle = 6;
constexpr int32_t kWriteMultiple = 16;

}  // namespace

link::CommResult SendBroadcast(const CtlOptions& options, link::Link& link,
                               platform::Clock& clock) {
  const int port = link.driver.CurrentPort();
  link::RtuFraming& framing = link.framing;
  link::CommResult result = link::kWriteFailed;
  switch (options.command) {
    case CtlCommand::Write:
      result = framing.SendRequest(kBroadcastNode, kWriteSingle, options.first,
                                   options.value & 0xFFFF, port);
      break;
    case CtlCommand::WriteLong: {
      // High word to REG, low word to REG + 1, as the addressed long write.
      const auto bits = static_cast<uint32_t>(options.value);
      const std::array<int32_t, 2> words = {static_cast<int32_t>(bits >> 16),
                                            static_cast<int32_t>(bits & 0xFFFF)};
      result = framing.SendWriteMultipleRequest(kBroadcastNode, kWriteMultiple, options.first, 2, 4,
                                                words.data(), port);
      break;
    }
    case CtlCommand::WriteMultiple: {
      const auto count = static_cast<int32_t>(options.values.size());
      result = framing.SendWriteMultipleRequest(kBroadcastNode, kWriteMultiple, options.first,
                                                count, 2 * count, options.values.data(), port);
      break;
    }
    default:
      break;
  }
  // Nothing is read: the wait only lets the request leave the wire and the drives act on it.
  if (result == link::kCommOk) clock.Sleep(platform::Milliseconds(link::kRequestWaitMs));
  return result;
}

}  // namespace kv8::tools
