// kv8-sim: the simulated KV8 drive on a pseudo-terminal.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PseudoTerminalMaster.h"
#include "platform/SimulatorLinks.h"
#include "platform/TerminationSignals.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/FileParameterStore.h"
#include "sim/PtyServer.h"
#include "sim/PublishedLink.h"
#include "sim/SimOptions.h"
#include "version/ProgramVersion.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

int Serve(const kv8::sim::SimOptions& options) {
  using namespace kv8;
  // Before anything else, so that no thread of the process takes the signals itself.
  platform::TerminationSignals signals;
  platform::RestartSignal restart;
  platform::IgnoreBrokenPipe();

  std::unique_ptr<sim::FileParameterStore> store;
  if (options.stateFile) store = std::make_unique<sim::FileParameterStore>(*options.stateFile);
  sim::DriveSetup setup;
  setup.identity = {options.modelCode, options.hardwareVersion, options.softwareVersion};
  setup.nodeIdSwitch = options.node;
  setup.baudRateSwitch = sim::BaudRateSwitchFor(options.line.baudRate);
  setup.speedFactor = options.speedFactor;
  setup.store = store.get();
  sim::DriveModel model(setup);
  for (uint16_t bit : options.alarms)
    model.RaiseAlarm(static_cast<uint16_t>(1u << bit));
  for (int sensor : options.sensorFaults)
    model.SetSensorFault(sensor, true);
  for (int sensor : options.sensorGlitches)
    model.SetSensorGlitch(sensor, true);

  sim::DriveResponder responder(model);
  responder.SetNode(options.node);
  responder.SetModbusLine(options.line);
  responder.Faults().Seed(options.seed);
  for (const sim::FaultRule& rule : options.faults)
    responder.Faults().Add(rule);

  std::unique_ptr<platform::PseudoTerminalMaster> pty = platform::PseudoTerminalMaster::Open();
  if (!pty) {
    std::cerr << "kv8-sim: no pseudo-terminal available\n";
    return kExitFailure;
  }
  std::string error;
  std::optional<sim::PublishedLink> link = sim::PublishedLink::Publish(
      pty->SlavePath(), options.linkPath, platform::SimulatorLinkFolder(), error);
  if (!link) {
    std::cerr << "kv8-sim: " << error << '\n';
    return kExitFailure;
  }

  // The first line is the port to open; whoever started us may be waiting for it.
  std::cout << link->Path() << std::endl;
  std::cerr << "kv8-sim: model " << int{options.modelCode} << ", node " << int{options.node} << ", "
            << options.line.baudRate << " baud, on " << pty->SlavePath() << "; Ctrl-C ends\n";

  platform::RealClock clock;
  sim::PtyServer server(*pty, model, responder, clock);
  if (options.log) {
    server.SetLog(&std::cerr);
    responder.SetEventSink([&server](const std::string& text) { server.Log(text); });
  }
  const bool ok = server.Run([&] {
    // SIGUSR1: the drive is power-cycled between two rounds of the line.
    if (restart.Received()) responder.PowerCycle();
    return signals.Received();
  });
  if (!ok) std::cerr << "kv8-sim: the pseudo-terminal failed\n";
  return ok ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (kv8::version::AsksForVersion(arguments)) {
    kv8::version::PrintVersion(std::cout, "kv8-sim");
    return 0;
  }
  const kv8::sim::SimOptionsResult parsed = kv8::sim::ParseSimOptions(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "kv8-sim: " << parsed.error << "\n\n" << kv8::sim::SimUsage();
    return kExitUsage;
  }
  if (parsed.options.help) {
    std::cout << kv8::sim::SimUsage();
    return 0;
  }
  return Serve(parsed.options);
}
