#include "tools/CtlRun.h"

#include <algorithm>
#include <optional>

#include "link/Link.h"
#include "tools/BackupCommands.h"
#include "tools/CommandLine.h"
#include "tools/CommandRunner.h"
#include "tools/FailureMessages.h"
#include "tools/FlashCommand.h"
#include "tools/JsonLine.h"
#include "tools/ScanCommand.h"
#include "tools/StopNoticingClock.h"
#include "tools/ToolLine.h"
#include "tools/WatchCommand.h"
#include "version/ProgramVersion.h"

namespace kv8::tools {
namespace {

// Said when a command failed without a message of its own; every command says why today.
constexpr const char* kUnexplained = "failed";

// `node` is null where no one node is concerned.
std::string ErrorJson(const std::optional<std::string>& port, const int32_t* node, int exitCode,
                      const std::string& message) {
  JsonLine line;
  line.Add("event", "error");
  port ? line.Add("port", *port) : line.AddNull("port");
  node != nullptr ? line.Add("node", *node) : line.AddNull("node");
  return line.Add("exitCode", exitCode)
      .Add("message", message.empty() ? std::string(kUnexplained) : message)
      .Text();
}

int RunCommandOf(const CtlOptions& options, link::Link& link, StopNoticingClock& clock,
                 const Audience& audience, const std::function<bool()>& stopRequested,
                 std::istream& in, std::ostream& out, std::ostream& err) {
  switch (options.command) {
    case CtlCommand::Scan:
      return RunScan(options, link, clock, audience, out, err);
    case CtlCommand::Watch:
      return RunWatch(options, link, clock, stopRequested, out, err);
    case CtlCommand::Flash:
      return RunFlash(options, link, clock, audience, in, out, err);
    case CtlCommand::Backup:
    case CtlCommand::Diff:
    case CtlCommand::Restore:
      return RunParameterFileCommand(options, link, clock, out, err);
    default:
      return RunCommand(options, link, clock, out, err);
  }
}

}  // namespace

int RunKv8ctl(std::span<const std::string> arguments, platform::SerialSystem& system,
              platform::Clock& clock, const Audience& audience,
              const std::function<bool()>& stopRequested, const CtlStreams& streams,
              const std::function<void()>& holdStops) {
  if (version::AsksForVersion(arguments)) {
    version::PrintVersion(streams.out, "kv8ctl");
    return kExitSuccess;
  }
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (parsed.helpRequested) {
    streams.out << UsageText();
    return kExitSuccess;
  }
  FailureMessages messages(streams.err);
  std::ostream err(&messages);
  if (!parsed.options) {
    err << "kv8ctl: " << parsed.error << '\n' << UsageText() << std::flush;
    // A script that asked for JSON gets it even when the rest of its line was refused.
    if (std::ranges::find(arguments, "--json") != arguments.end()) {
      streams.out << ErrorJson(std::nullopt, nullptr, kExitUsage, parsed.error) << std::endl;
    }
    return kExitUsage;
  }

  CtlOptions options = *parsed.options;
  StopNoticingClock stopClock(clock, stopRequested, holdStops);
  link::Link link(system, stopClock);
  // Named once, so that every message and every JSON object says the same port.
  if (!options.port) options.port = DefaultPort(link.driver);
  const int status =
      RunCommandOf(options, link, stopClock, audience, stopRequested, streams.in, streams.out, err);
  // As the process's end would; a run in a test leaves the port free for the next.
  link.driver.ClosePort(kToolPort);
  err.flush();
  if (options.json && status != kExitSuccess) {
    // A scan asks many nodes: no one node failed.
    const int32_t* node = options.command == CtlCommand::Scan ? nullptr : &options.node;
    streams.out << ErrorJson(options.port, node, status, messages.Message()) << std::endl;
  }
  return status;
}

}  // namespace kv8::tools
