/*
 * Carries out kv8ctl's single-transaction commands and prints what they return. RunCommand opens
 * the tool line, then either sends a broadcast or calls Transact, which switches on the command,
 * calls the matching register transaction or drive read, and prints registers, identity or status
 * block only when the reply is good. An optional FrameTrace brackets that one transaction;
 * afterwards the last reply is judged and any late reply waited out before the CommResult is
 * printed and, on failure, explained on `err`. Each print writes plain text or one JSON object per
 * line as options.json chooses.
 */
#include "tools/CommandRunner.h"

#include <optional>
#include <string>

#include "drive/DriveReads.h"
#include "drive/RegisterMap.h"
#include "platform/NumberText.h"
#include "tools/Broadcast.h"
#include "tools/DriveJson.h"
#include "tools/FailureText.h"
#include "tools/FrameTrace.h"
#include "tools/JsonLine.h"
#include "tools/StatusReport.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

// Prints `count` words at addresses first to first+count-1 by index into the reply; every caller
// here calls it only after the reply proved good, so the reply holds those registers.
void PrintRegisters(const char* kind, int32_t first, int32_t count, const link::ReadReply& reply,
                    bool json, std::ostream& out) {
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t word = reply.Register(i);
    if (json) {
      out << JsonLine()
                 .Add("event", "register")
                 .Add("table", kind)
                 .Add("address", first + i)
                 .Add("value", int{word})
                 .Text()
          << '\n';
    } else {
      // Plain form: the table, the address, the word in decimal, then the word in hexadecimal.
      out << kind << ' ' << first + i << " = " << word << " (" << platform::HexText(word, 4)
          << ")\n";
    }
  }
}

void PrintIdentity(const CtlOptions& options, const std::string& port,
                   const drive::DriveIdentity& identity, std::ostream& out) {
  if (options.json) {
    JsonLine line;
    line.Add("event", "identity").Add("port", port).Add("node", options.node);
    out << AddIdentity(line, identity).Text() << '\n';
    return;
  }
  out << "software version " << int{identity.softwareMajor} << '.' << int{identity.softwareMinor}
      << '\n'
      << "hardware version " << int{identity.hardwareVersion} << '\n'
      << "model code " << int{identity.modelCode} << '\n';
}

// The raw registers first, then the block as the operating panel decodes it.
void PrintState(const CtlOptions& options, const std::string& port, const link::ReadReply& reply,
                std::ostream& out) {
  constexpr int32_t kFirst = drive::input::kStatusBlockFirst;
  constexpr int32_t kCount = drive::input::kStatusBlockCount;
  PrintRegisters("input", kFirst, kCount, reply, options.json, out);
  // The same reply is decoded after its raw words are printed, so both views come from one read.
  const drive::StatusBlock block = drive::DecodeStatusBlock(reply.data);
  if (options.json) {
    JsonLine line;
    line.Add("event", "state").Add("port", port).Add("node", options.node);
    out << AddStatusBlock(line, block).Text() << '\n';
  } else {
    PrintStatusBlock(block, out);
  }
}

constexpr const char* kBroadcastSent = "sent to every drive (broadcast: no answer)";

void PrintResult(const CtlOptions& options, const std::string& port, link::CommResult result,
                 std::ostream& out) {
  // The broadcast note is added only for a successful broadcast; a failed one prints just its
  // result.
  const bool broadcastSent = options.node == kBroadcastNode && result == link::kCommOk;
  if (options.json) {
    JsonLine line;
    line.Add("event", "result")
        .Add("port", port)
        .Add("node", options.node)
        .Add("result", ResultText(result));
    if (broadcastSent) line.Add("message", kBroadcastSent);
    out << line.Text() << '\n';
  } else {
    if (broadcastSent) out << kBroadcastSent << '\n';
    out << "result " << ResultText(result) << '\n';
  }
}

// The transaction of the command; prints what a successful one brought.
link::CommResult Transact(const CtlOptions& options, const std::string& port, link::Link& link,
                          std::ostream& out) {
  link::RegisterTransactions& transactions = link.transactions;
  link::CommResult result = link::kCommOk;
  switch (options.command) {
    case CtlCommand::ReadHolding: {
      const link::ReadReply reply =
          transactions.FetchHoldingRegisters(options.first, options.count);
      result = reply.result;
      if (reply.Good()) {
        PrintRegisters("holding", options.first, options.count, reply, options.json, out);
      }
      break;
    }
    case CtlCommand::ReadInput: {
      const link::ReadReply reply = transactions.FetchInputRegisters(options.first, options.count);
      result = reply.result;
      if (reply.Good()) {
        PrintRegisters("input", options.first, options.count, reply, options.json, out);
      }
      break;
    }
    case CtlCommand::Write:
      result = transactions.WriteRegister(options.first, options.value);
      break;
    case CtlCommand::WriteLong:
      result = transactions.WriteLongRegister(options.first, options.value);
      break;
    case CtlCommand::WriteMultiple: {
      const auto count = static_cast<int32_t>(options.values.size());
      // Passes the register count and twice it as the byte count, two bytes per register.
      result = transactions.WriteRegisters(options.first, count, 2 * count, options.values.data());
      break;
    }
    case CtlCommand::Identity: {
      const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(transactions);
      result = identity.result;
      if (identity.value) PrintIdentity(options, port, *identity.value, out);
      break;
    }
    case CtlCommand::State: {
      constexpr int32_t kCount = drive::input::kStatusBlockCount;
      const link::ReadReply reply =
          transactions.FetchInputRegisters(drive::input::kStatusBlockFirst, kCount);
      result = reply.result;
      // The decode needs the whole block, two bytes per register, so a short data field prints
      // nothing while its result is still returned.
      if (reply.Good() && reply.data.size() >= 2 * size_t{kCount}) {
        PrintState(options, port, reply, out);
      }
      break;
    }
    // These cases send nothing here and leave the result at kCommOk.
    case CtlCommand::Backup:
    case CtlCommand::Diff:
    case CtlCommand::Restore:
    case CtlCommand::Scan:
    case CtlCommand::Watch:
    case CtlCommand::Flash:
      // Many exchanges each, run by their own commands (BackupCommands, ScanCommand, WatchCommand,
      // FlashCommand).
      break;
  }
  return result;
}

}  // namespace

// Nothing is sent if the line fails to open: the open's result is printed and the run ends with
// kExitFailed.
int RunCommand(const CtlOptions& options, link::Link& link, platform::Clock& clock,
               std::ostream& out, std::ostream& err) {
  const ToolLine line = OpenToolLine(options, options.baudRate, link, clock, err);
  if (line.result != link::kCommOk) {
    PrintResult(options, line.port, line.result, out);
    return kExitFailed;
  }
  const bool broadcast = options.node == kBroadcastNode;

  std::optional<FrameTrace> trace;
  // The trace exists only with --trace, which ParseCommandLine allows only for the commands that
  // end in Transact.
  if (options.trace) trace.emplace(link, clock, err);
  if (trace) trace->BeginTransaction();
  const link::CommResult result =
      broadcast ? SendBroadcast(options, link, clock) : Transact(options, line.port, link, out);
  if (trace) trace->EndTransaction(result);
  // The verdict on the last reply is taken before the wait-out below and is used only to explain a
  // failed non-broadcast transaction.
  const link::ShortReplyVerdict reply = JudgeLastReply(link);
  // A reply still owed arrives here, not in the next process's answer.
  link.transactions.WaitOutUnansweredReply();

  // The result is printed on success and on failure alike; a failure also gets a message on `err`.
  PrintResult(options, line.port, result, out);
  if (result != link::kCommOk) {
    // A broadcast expects no reply, so ExplainFailure is given no reply verdict for it.
    err << "kv8ctl: "
        << (broadcast ? std::string("broadcast") : "node " + std::to_string(options.node)) << " on "
        << line.port << ": "
        << ExplainFailure(result, broadcast ? std::nullopt : std::optional(reply)) << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace kv8::tools
