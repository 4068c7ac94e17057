/*
 * OpenToolLine refuses a port that is a stale simulator link, then selects kToolPort and opens and
 * configures it through drive::OpenLine. Each failure is explained on err. After a good open it
 * sets the pace, marks the link connected for the chosen node, and drains the line last.
 * DefaultPort and LineText are the naming helpers the commands share.
 */
#include "tools/ToolLine.h"

#include <cctype>

#include "drive/LineOpening.h"
#include "drive/PortFailureText.h"
#include "platform/SimulatorLinks.h"
#include "tools/FailureText.h"
#include "tools/QuietLine.h"

namespace kv8::tools {
namespace {

// The window's sentence, continuing kv8ctl's own.
std::string OpenFailureMessage(const platform::OpenFailure& failure) {
  std::string text = drive::PortFailureText(failure, true);
  // Lowercased so the sentence reads on after "cannot open port NAME: ".
  if (!text.empty()) text.front() = static_cast<char>(std::tolower(text.front()));
  return text;
}

}  // namespace

std::string DefaultPort(link::PortDriver& driver) {
  const std::vector<std::string>& ports = driver.ListSerialPorts();
  if (!ports.empty()) return ports.front();
  // With nothing listed, the first conventional name is used.
  return driver.ConventionalPorts().front();
}

std::string LineText(const CtlOptions& options, int32_t baudRate) {
  static constexpr char kParityLetters[] = {'N', 'O', 'E'};
  // Parity codes 0, 1 and 2 become N, O and E, and any other code '?'; 9600, 8 bits, code 2 and
  // one stop bit give "9600 8E1".
  const char parity = options.parityCode < 3 ? kParityLetters[options.parityCode] : '?';
  return std::to_string(baudRate) + " " + std::to_string(options.byteSize) + parity +
         (options.stopBitsCode == 2 ? "2" : "1");
}

ToolLine OpenToolLine(const CtlOptions& options, int32_t baudRate, link::Link& link,
                      platform::Clock& clock, std::ostream& err) {
  link::PortDriver& driver = link.driver;
  ToolLine line{link::kCommOk, options.port.value_or(DefaultPort(driver))};

  // Frames written there would reach whatever terminal now has its number.
  if (platform::IsStaleSimulatorLink(line.port)) {
    err << "kv8ctl: " << line.port << " is the link of a simulated drive that no longer runs\n";
    line.result = link::kOpenFailed;
    return line;
  }

  driver.SelectPort(kToolPort);
  const drive::LineOpening opening = drive::OpenLine(driver, kToolPort,
                                                     {.portName = line.port,
                                                      .baudRate = baudRate,
                                                      .byteSize = options.byteSize,
                                                      .parityCode = options.parityCode,
                                                      .stopBitsCode = options.stopBitsCode});
  // The port did not open, so there is nothing to close here.
  if (opening.opened != link::kCommOk) {
    err << "kv8ctl: cannot open port " << line.port << ": " << OpenFailureMessage(opening.failure)
        << '\n';
    line.result = opening.opened;
    return line;
  }
  if (opening.configured != link::kCommOk) {
    // The port opened but rejected its settings, so it is closed before the failure is returned.
    driver.ClosePort(kToolPort);
    err << "kv8ctl: port " << line.port << " refused the line settings "
        << LineText(options, baudRate) << '\n';
    line.result = opening.configured;
    return line;
  }

  link.pace.SetFast(options.fast);
  link::RegisterTransactions& transactions = link.transactions;
  transactions.MarkConnected();
  transactions.SetNodeId(options.node);
  // Drained last, after the link is set up, so the first request goes out on a quiet line.
  DiscardUntilQuiet(driver, kToolPort, clock);
  return line;
}

}  // namespace kv8::tools
