#include "tools/CommandRunner.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "drive/DriveReads.h"
#include "drive/LineOpening.h"
#include "drive/PortFailureText.h"
#include "drive/RegisterMap.h"
#include "link/ReplyShape.h"
#include "platform/NumberText.h"
#include "platform/SimulatorLinks.h"
#include "tools/FrameTrace.h"
#include "tools/QuietLine.h"
#include "tools/StatusReport.h"

namespace kv8::tools {
namespace {

constexpr int kPort = 0;

// The window's sentence, continuing kv8ctl's own.
std::string OpenFailureMessage(const platform::OpenFailure& failure) {
  std::string text = drive::PortFailureText(failure, true);
  if (!text.empty()) text.front() = static_cast<char>(std::tolower(text.front()));
  return text;
}

std::string ResultText(link::CommResult result) {
  return platform::HexText(static_cast<uint32_t>(result), 8);
}

std::string LineText(const CtlOptions& options) {
  static constexpr char kParityLetters[] = {'N', 'O', 'E'};
  const char parity = options.parityCode < 3 ? kParityLetters[options.parityCode] : '?';
  return std::to_string(options.baudRate) + " " + std::to_string(options.byteSize) + parity +
         (options.stopBitsCode == 2 ? "2" : "1");
}

struct ExceptionName {
  uint8_t code;
  const char* text;
};

// The Modbus exception codes.
constexpr ExceptionName kExceptionNames[] = {
    {1, "illegal function"},
    {2, "illegal data address"},
    {3, "illegal data value"},
    {4, "server device failure"},
    {5, "acknowledge"},
    {6, "server device busy"},
    {8, "memory parity error"},
    {10, "gateway path unavailable"},
    {11, "gateway target device failed to respond"},
};

std::string ExceptionText(uint8_t code) {
  std::string text = "exception " + std::to_string(code);
  for (const ExceptionName& name : kExceptionNames) {
    if (name.code == code) text += std::string(": ") + name.text;
  }
  return text;
}

constexpr const char* kBadReplyText = "the reply had a wrong CRC or did not answer the request";

std::string ExplainShortReply(const link::PortRecord& record) {
  const link::ShortReplyVerdict verdict = link::JudgeShortReply(record);
  switch (verdict.kind) {
    case link::ShortReply::Nothing:
      return "no reply";
    case link::ShortReply::Exception:
      return "the node answered with " + ExceptionText(verdict.exceptionCode);
    case link::ShortReply::Garbled:
      return kBadReplyText;
    case link::ShortReply::Cut:
      break;
  }
  return "a reply shorter than expected";
}

// What a failed transaction's result says, for the person reading the message.
std::string Explain(link::CommResult result, const link::PortRecord& record) {
  std::string text;
  if ((result & link::kWriteFailed) != 0) text += "the request could not be written; ";
  const link::CommResult reply = result & 0xFFFF;
  if (reply == link::kReadCallFailed) {
    text += "the port failed to read";
  } else if (reply == link::kBadReply) {
    text += kBadReplyText;
  } else if (reply >= link::kReplyShort && reply <= link::kReplyShort + 0xFF) {
    text += ExplainShortReply(record);
  } else if (reply != 0) {
    text += "unexpected result";
  }
  return text;
}

std::string DefaultPort(link::PortDriver& driver) {
  const std::vector<std::string>& ports = driver.ListSerialPorts();
  if (!ports.empty()) return ports.front();
  return driver.ConventionalPorts().front();
}

void PrintRegisters(const char* kind, int32_t first, int32_t count, const link::ReadReply& reply,
                    std::ostream& out) {
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t word = reply.Register(i);
    out << kind << ' ' << first + i << " = " << word << " (" << platform::HexText(word, 4) << ")\n";
  }
}

// The transaction of the command; prints what a successful one brought.
link::CommResult Transact(const CtlOptions& options, link::Link& link, std::ostream& out) {
  link::RegisterTransactions& transactions = link.transactions;
  link::CommResult result = link::kCommOk;
  switch (options.command) {
    case CtlCommand::ReadHolding: {
      const link::ReadReply reply =
          transactions.FetchHoldingRegisters(options.first, options.count);
      result = reply.result;
      if (reply.Good()) PrintRegisters("holding", options.first, options.count, reply, out);
      break;
    }
    case CtlCommand::ReadInput: {
      const link::ReadReply reply = transactions.FetchInputRegisters(options.first, options.count);
      result = reply.result;
      if (reply.Good()) PrintRegisters("input", options.first, options.count, reply, out);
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
      result = transactions.WriteRegisters(options.first, count, 2 * count, options.values.data());
      break;
    }
    case CtlCommand::Identity: {
      const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(transactions);
      result = identity.result;
      if (identity.value) {
        out << "software version " << int{identity.value->softwareMajor} << '.'
            << int{identity.value->softwareMinor} << '\n'
            << "hardware version " << int{identity.value->hardwareVersion} << '\n'
            << "model code " << int{identity.value->modelCode} << '\n';
      }
      break;
    }
    case CtlCommand::State: {
      // The raw registers first, then the block as the operating panel decodes it.
      constexpr int32_t kFirst = drive::input::kStatusBlockFirst;
      constexpr int32_t kCount = drive::input::kStatusBlockCount;
      const link::ReadReply reply = transactions.FetchInputRegisters(kFirst, kCount);
      result = reply.result;
      if (reply.Good() && reply.data.size() >= 2 * size_t{kCount}) {
        PrintRegisters("input", kFirst, kCount, reply, out);
        PrintStatusBlock(drive::DecodeStatusBlock(reply.data), out);
      }
      break;
    }
  }
  return result;
}

}  // namespace

int RunCommand(const CtlOptions& options, link::Link& link, platform::Clock& clock,
               std::ostream& out, std::ostream& err) {
  link::PortDriver& driver = link.driver;
  const std::string port = options.port.value_or(DefaultPort(driver));

  // Frames written there would reach whatever terminal now has its number.
  if (platform::IsStaleSimulatorLink(port)) {
    err << "kv8ctl: " << port << " is the link of a simulated drive that no longer runs\n";
    out << "result " << ResultText(link::kOpenFailed) << '\n';
    return kExitFailed;
  }

  driver.SelectPort(kPort);
  const drive::LineOpening line = drive::OpenLine(driver, kPort,
                                                  {.portName = port,
                                                   .baudRate = options.baudRate,
                                                   .byteSize = options.byteSize,
                                                   .parityCode = options.parityCode,
                                                   .stopBitsCode = options.stopBitsCode});
  if (line.opened != link::kCommOk) {
    err << "kv8ctl: cannot open port " << port << ": " << OpenFailureMessage(line.failure) << '\n';
    out << "result " << ResultText(line.opened) << '\n';
    return kExitFailed;
  }
  if (line.configured != link::kCommOk) {
    driver.ClosePort(kPort);
    err << "kv8ctl: port " << port << " refused the line settings " << LineText(options) << '\n';
    out << "result " << ResultText(line.configured) << '\n';
    return kExitFailed;
  }

  link::RegisterTransactions& transactions = link.transactions;
  transactions.MarkConnected();
  transactions.SetNodeId(options.node);
  DiscardUntilQuiet(driver, kPort, clock);

  std::optional<FrameTrace> trace;
  if (options.trace) trace.emplace(link, clock, err);
  if (trace) trace->BeginTransaction();
  const link::CommResult result = Transact(options, link, out);
  if (trace) trace->EndTransaction(result);
  // A reply still owed arrives here, not in the next process's answer.
  transactions.WaitOutUnansweredReply();

  out << "result " << ResultText(result) << '\n';
  if (result != link::kCommOk) {
    err << "kv8ctl: node " << options.node << " on " << port << ": "
        << Explain(result, *driver.Record(kPort)) << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace kv8::tools
