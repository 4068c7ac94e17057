// kv8-sim: the simulated KV8 drive on a pseudo-terminal.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PseudoTerminalMaster.h"
#include "platform/SimulatorLinks.h"
#include "platform/TerminationSignals.h"
#include "sim/DriveBus.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/FileParameterStore.h"
#include "sim/PtyServer.h"
#include "sim/PublishedLink.h"
#include "sim/SimOptions.h"
#include "version/ProgramVersion.h"

namespace {

// Exit 2 is for a command line that cannot be parsed, and exit 1 for a pseudo-terminal or link
// failure.
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// One drive of the line with what it keeps.
struct Station {
  // The order of the fields below matters. store is built before model, which gets its raw pointer
  // through Setup, and responder is built on model.
  Station(const kv8::sim::DriveOptions& drive, const kv8::sim::SimOptions& line, size_t index)
      : store(drive.stateFile ? std::make_unique<kv8::sim::FileParameterStore>(*drive.stateFile)
                              : nullptr),
        model(Setup(drive, line, store.get())),
        responder(model) {
    // Alarm options hold bit numbers, so bit 3 raises the mask 1 << 3 = 8.
    for (uint16_t bit : drive.alarms)
      model.RaiseAlarm(static_cast<uint16_t>(1u << bit));
    for (int sensor : drive.sensorFaults)
      model.SetSensorFault(sensor, true);
    for (int sensor : drive.sensorGlitches)
      model.SetSensorGlitch(sensor, true);
    responder.SetNode(drive.node);
    responder.SetModbusLine(line.line);
    // Each drive its own sequence; the first keeps the seed as given.
    responder.Faults().Seed(line.seed + index);
    for (const kv8::sim::FaultRule& rule : drive.faults)
      responder.Faults().Add(rule);
  }

  // Static, so it can run in the member initializer before model exists. The baud rate comes from
  // the line shared by all drives, and an unknown rate gives switch position 0.
  static kv8::sim::DriveSetup Setup(const kv8::sim::DriveOptions& drive,
                                    const kv8::sim::SimOptions& line,
                                    kv8::sim::FileParameterStore* store) {
    kv8::sim::DriveSetup setup;
    setup.identity = {drive.modelCode, drive.hardwareVersion, drive.softwareVersion};
    setup.nodeIdSwitch = drive.node;
    setup.baudRateSwitch = kv8::sim::BaudRateSwitchFor(line.line.baudRate);
    setup.speedFactor = drive.speedFactor;
    setup.store = store;
    return setup;
  }

  // Null without --state; it is owned here, next to the model that was given its pointer.
  std::unique_ptr<kv8::sim::FileParameterStore> store;
  kv8::sim::DriveModel model;
  kv8::sim::DriveResponder responder;
};

int Serve(const kv8::sim::SimOptions& options) {
  using namespace kv8;
  // Before anything else, so that no thread of the process takes the signals itself.
  platform::TerminationSignals signals;
  platform::RestartSignal restart;
  platform::IgnoreBrokenPipe();

  // Stations are held by unique_ptr, so the model and responder handed to the bus keep their
  // addresses as the vector grows.
  std::vector<std::unique_ptr<Station>> stations;
  sim::DriveBus bus;
  for (size_t i = 0; i < options.drives.size(); ++i) {
    stations.push_back(std::make_unique<Station>(options.drives[i], options, i));
    bus.Attach(stations.back()->model, stations.back()->responder);
  }

  std::unique_ptr<platform::PseudoTerminalMaster> pty = platform::PseudoTerminalMaster::Open();
  if (!pty) {
    std::cerr << "kv8-sim: no pseudo-terminal available\n";
    return kExitFailure;
  }
  std::string error;
  // Publishes a link to the pseudo-terminal's slave side, at linkPath when given or else in the
  // simulator folder; on failure, error holds the reason.
  std::optional<sim::PublishedLink> link = sim::PublishedLink::Publish(
      pty->SlavePath(), options.linkPath, platform::SimulatorLinkFolder(), error);
  if (!link) {
    std::cerr << "kv8-sim: " << error << '\n';
    return kExitFailure;
  }

  // The first line is the port to open; whoever started us may be waiting for it.
  std::cout << link->Path() << std::endl;
  std::cerr << "kv8-sim: ";
  // One drive prints its model and node. Several drives print each node and model, marking the
  // colliding ones, for example "nodes 1 (model 16), 1 (model 16, colliding), ".
  if (options.drives.size() == 1) {
    std::cerr << "model " << int{options.drives[0].modelCode} << ", node "
              << int{options.drives[0].node} << ", ";
  } else {
    std::cerr << "nodes";
    for (const sim::DriveOptions& drive : options.drives) {
      std::cerr << ' ' << int{drive.node} << " (model " << int{drive.modelCode}
                << (drive.collides ? ", colliding" : "") << "),";
    }
    std::cerr << ' ';
  }
  std::cerr << options.line.baudRate << " baud, on " << pty->SlavePath() << "; Ctrl-C ends\n";

  platform::RealClock clock;
  // The server carries bytes between the pseudo-terminal and the bus and times them by the wall
  // clock.
  sim::PtyServer server(*pty, bus, clock);
  if (options.log) {
    server.SetLog(&std::cerr);
    // One drive's events as they always were; on a shared line, each says whose it is.
    const bool several = stations.size() > 1;
    for (const std::unique_ptr<Station>& station : stations) {
      // Node 3 prefixes its events with "node 3: ", while a single drive gets no prefix.
      const std::string who =
          several ? "node " + std::to_string(station->responder.Node()) + ": " : "";
      // The sink holds the server by reference, and the server lives until Serve returns.
      station->responder.SetEventSink(
          [&server, who](const std::string& text) { server.Log(who + text); });
    }
  }
  // The callback is run by the server and returns whether a termination signal has arrived; a
  // false result from Run is reported as a pseudo-terminal failure.
  const bool ok = server.Run([&] {
    // SIGUSR1: the drive is power-cycled between two rounds of the line.
    if (restart.Received()) bus.PowerCycle();
    return signals.Received();
  });
  if (!ok) std::cerr << "kv8-sim: the pseudo-terminal failed\n";
  return ok ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0], so only the options remain.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Version is answered before the options are parsed, so it ends the program even when other
  // options would fail.
  if (kv8::version::AsksForVersion(arguments)) {
    kv8::version::PrintVersion(std::cout, "kv8-sim");
    return 0;
  }
  const kv8::sim::SimOptionsResult parsed = kv8::sim::ParseSimOptions(arguments);
  // A parse error prints the reason, a blank line and the usage, then exits with 2.
  if (!parsed.error.empty()) {
    std::cerr << "kv8-sim: " << parsed.error << "\n\n" << kv8::sim::SimUsage();
    return kExitUsage;
  }
  // Help is only honoured once the whole command line has parsed without error.
  if (parsed.options.help) {
    std::cout << kv8::sim::SimUsage();
    return 0;
  }
  return Serve(parsed.options);
}
