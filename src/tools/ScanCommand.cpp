/*
 * RunScan handles each requested baud rate in turn. For each rate it opens the tool port through
 * OpenToolLine, then walks the nodes from firstNode to lastNode. At each node, Probe sends the
 * identity request under read timeouts of its own and restores the port's timeouts afterwards.
 * JudgeScanReply then classifies the bytes that came back. Silent nodes print nothing. Every other
 * verdict counts either as found or as flagged, and is printed at once as a JSON line or as text.
 * The port is closed after each rate, a summary line ends the run, and the exit code depends only
 * on whether any drive was found.
 */
#include "tools/ScanCommand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "drive/ModelTable.h"
#include "tools/CommandRunner.h"
#include "tools/DriveJson.h"
#include "tools/FailureText.h"
#include "tools/JsonLine.h"
#include "tools/ScanReply.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

// Size of the reply buffer, and the character count whose wire time bounds the second read of a
// reply.
constexpr uint32_t kMostReplyBytes = 64;

// The time `characters` take on the wire at `baudRate`.
platform::Duration WireTime(uint32_t characters, const CtlOptions& options, int32_t baudRate) {
  // Bits per character: one start bit, the data bits, a parity bit unless parity is none, and one
  // or two stop bits; 8E1 gives 1 + 8 + 1 + 1 = 11.
  const uint32_t bits = 1u + options.byteSize + (options.parityCode != 0 ? 1u : 0u) +
                        (options.stopBitsCode == 2 ? 2u : 1u);
  // A zero or negative rate is raised to 1, so the division below never divides by zero.
  const auto baud = static_cast<int64_t>(std::max(baudRate, 1));
  // The count is in microseconds, as RoundedMs reads it: the 8-byte request at 9600 8E1 takes 8 *
  // 11 * 1'000'000 / 9600 = 9166.
  return platform::Duration(int64_t{characters} * bits * 1'000'000 / baud);
}

// Whole milliseconds of `duration`, to the nearest, at least one.
uint32_t RoundedMs(platform::Duration duration) {
  // Adding 500 before the integer division rounds to the nearest: 9166 gives 9, 1499 gives 1, 1500
  // gives 2, and 300 gives 0, which is raised to 1.
  return static_cast<uint32_t>(std::max<int64_t>((duration.count() + 500) / 1000, 1));
}

// One identity read with the scan's own timing: a node that stays silent costs the request's
// wire time and the timeout; one that answers, its reply and the gap that ends it. What came is
// returned as it came; nothing when the port failed.
std::optional<std::vector<uint8_t>> Probe(link::PortDriver& driver, platform::Clock& clock,
                                          uint8_t node, const CtlOptions& options,
                                          int32_t baudRate) {
  const link::PortRecord* record = driver.Record(kToolPort);
  if (record == nullptr || record->handle == nullptr) return std::nullopt;
  platform::SerialDevice& device = *record->handle;
  // What an earlier node sent late must not count for this one.
  if (!device.DiscardInput()) return std::nullopt;
  const std::array<uint8_t, 8> request = IdentityRequest(node);
  // Counted from the write, so that the work around it does not add up over 247 nodes.
  const platform::Duration deadline = clock.Now() + WireTime(request.size(), options, baudRate) +
                                      platform::Milliseconds(options.timeoutMs);
  if (driver.WriteRawBytes(request.size(), request.data(), kToolPort) != link::kCommOk) {
    return std::nullopt;
  }
  std::vector<uint8_t> reply(kMostReplyBytes);
  uint32_t got = 0;
  // The first read waits for a single byte, bounded only by the constant part: the time still left
  // to the deadline, at least 1 ms even when the deadline has already passed.
  platform::Timeouts first = record->timeouts;
  first.readIntervalMs = 0;
  first.readTotalMultiplierMs = 0;
  first.readTotalConstantMs = RoundedMs(deadline - clock.Now());
  // When setting the timeouts fails, the read is skipped and ok is false; got then stays 0.
  bool ok = device.SetTimeouts(first) && device.Read(reply.data(), 1, got);
  if (ok && got == 1) {
    // The rest of the reply, until the line's gap: a reply longer than the identity's (two
    // drives at once) is read whole, so that nothing of it is left for the next node.
    platform::Timeouts rest = record->timeouts;
    rest.readIntervalMs = link::kPortTimeouts.readIntervalMs;
    rest.readTotalMultiplierMs = 0;
    // Budget for the rest: the wire time of a full buffer plus one interval gap; at 9600 8E1 that
    // is 64 * 11 * 1'000'000 / 9600 = 73333 µs, so 73 ms plus the interval.
    rest.readTotalConstantMs = RoundedMs(WireTime(kMostReplyBytes, options, baudRate)) +
                               link::kPortTimeouts.readIntervalMs;
    uint32_t more = 0;
    ok = device.SetTimeouts(rest) && device.Read(reply.data() + 1, kMostReplyBytes - 1, more);
    // got now counts the first byte plus whatever the second read added.
    got += more;
  }
  // The port's own timeouts are put back even after a failed read; the probe succeeds only if both
  // the reads and this restore worked.
  ok = device.SetTimeouts(record->timeouts) && ok;
  if (!ok) return std::nullopt;
  // Shrunk to the bytes that came; an empty reply is what JudgeScanReply calls Silent.
  reply.resize(got);
  return reply;
}

const char* AnswerName(ScanAnswer answer) {
  switch (answer) {
    case ScanAnswer::Silent:
      return "silent";
    case ScanAnswer::Found:
      return "found";
    case ScanAnswer::Exception:
      return "exception";
    case ScanAnswer::OtherAddress:
      return "other-address";
    case ScanAnswer::Garbled:
      return "garbled";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

void PrintJson(const ScanVerdict& verdict, uint8_t node, const std::string& port,
               const CtlOptions& options, int32_t baudRate, std::ostream& out) {
  JsonLine line;
  line.Add("event", "node")
      .Add("port", port)
      .Add("baud", baudRate)
      .Add("line", LineText(options, baudRate))
      .Add("node", int{node})
      .Add("status", AnswerName(verdict.answer));
  // The identity is present only for Found, and the exception code and address are added only for
  // their own answers, so each line carries just the fields its status has.
  if (verdict.identity) AddIdentity(line, *verdict.identity);
  if (verdict.answer == ScanAnswer::Exception) line.Add("exception", int{verdict.exceptionCode});
  if (verdict.answer == ScanAnswer::OtherAddress) line.Add("address", int{verdict.address});
  out << line.Text() << std::endl;
}

void PrintText(const ScanVerdict& verdict, uint8_t node, const CtlOptions& options,
               int32_t baudRate, std::ostream& out) {
  out << "node " << int{node} << " at " << LineText(options, baudRate) << ": ";
  switch (verdict.answer) {
    case ScanAnswer::Found: {
      // JudgeScanReply always sets the identity when the answer is Found, so this dereference is
      // backed by the verdict.
      const drive::DriveIdentity& id = *verdict.identity;
      if (const auto model = drive::FindModel(id.modelCode)) {
        out << model->designation << " (model " << int{id.modelCode} << ", variant "
            << model->variant << ")";
      } else {
        // A model code the table does not know is still listed, by its number.
        out << "unknown model (code " << int{id.modelCode} << ")";
      }
      out << ", hardware " << int{id.hardwareVersion} << ", software " << SoftwareText(id);
      break;
    }
    case ScanAnswer::Exception:
      out << "answered with " << ExceptionText(verdict.exceptionCode) << ", not a KV8 drive";
      break;
    case ScanAnswer::OtherAddress:
      out << "a reply from address " << int{verdict.address} << ", not counted";
      break;
    case ScanAnswer::Garbled:
      out << "GARBLED reply: two drives on one address, or noise on the line";
      break;
    case ScanAnswer::Silent:
      // Never reached from RunScan, which skips silent nodes before printing.
      break;
  }
  out << std::endl;
}

}  // namespace

int RunScan(const CtlOptions& options, link::Link& link, platform::Clock& clock,
            const Audience& audience, std::ostream& out, std::ostream& err) {
  // With no list of rates, the single configured baud rate is scanned.
  const std::vector<int32_t> rates =
      options.baudRates.empty() ? std::vector<int32_t>{options.baudRate} : options.baudRates;
  int found = 0;
  int flagged = 0;
  for (const int32_t baudRate : rates) {
    const ToolLine line = OpenToolLine(options, baudRate, link, clock, err);
    // A failed open ends the whole scan at once, without the summary, even if earlier rates found
    // drives.
    if (line.result != link::kCommOk) return kExitFailed;
    // The counter is int32_t, so a range ending at 255 stops rather than wrapping, as a uint8_t
    // counter would.
    for (int32_t node = options.firstNode; node <= options.lastNode; ++node) {
      if (audience.errorIsTerminal) {
        // The leading carriage return makes each node's progress overwrite the previous one on the
        // same terminal line.
        err << "\rscanning " << LineText(options, baudRate) << ": node " << node << " of "
            << options.firstNode << "-" << options.lastNode << "   " << std::flush;
      }
      const auto address = static_cast<uint8_t>(node);
      const std::optional<std::vector<uint8_t>> reply =
          Probe(link.driver, clock, address, options, baudRate);
      if (!reply) {
        // Ends the progress line so the error starts on a line of its own.
        if (audience.errorIsTerminal) err << '\n';
        err << "kv8ctl: the port " << line.port << " failed during the scan\n";
        return kExitFailed;
      }
      const ScanVerdict verdict = JudgeScanReply(address, *reply);
      if (verdict.answer == ScanAnswer::Silent) continue;
      if (verdict.answer == ScanAnswer::Found) {
        ++found;
      } else {
        ++flagged;
      }
      // Carriage return and erase-to-end-of-line clear the progress text, so the result line is
      // printed clean.
      if (audience.errorIsTerminal) err << "\r\033[K" << std::flush;
      if (options.json) {
        PrintJson(verdict, address, line.port, options, baudRate, out);
      } else {
        PrintText(verdict, address, options, baudRate, out);
      }
    }
    // Closed after each rate; OpenToolLine opens it again at the next rate's settings.
    link.driver.ClosePort(kToolPort);
  }
  if (audience.errorIsTerminal) err << "\r\033[K" << std::flush;
  if (options.json) {
    out << JsonLine().Add("event", "end").Add("found", found).Add("flagged", flagged).Text()
        << std::endl;
  } else {
    out << "found " << found << " drive(s)";
    if (flagged > 0) out << ", " << flagged << " node(s) flagged";
    out << std::endl;
  }
  // Nodes that were only flagged do not count: a scan that found no drive fails.
  if (found == 0) {
    err << "kv8ctl: no drive answered\n";
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace kv8::tools
