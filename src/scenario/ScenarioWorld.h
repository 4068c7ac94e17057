#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "platform/HostInfo.h"
#include "sim/SimulatedDrive.h"
#include "ui/Tool.h"

namespace kv8::scenario {

// Everything one scenario file runs against: a virtual clock, the system's serial ports as fake
// lines, the in-process simulated drive on one of them, a temporary folder for files, and — once
// started — a fresh tool.
class ScenarioWorld {
 public:
  ScenarioWorld();
  ~ScenarioWorld();
  ScenarioWorld(const ScenarioWorld&) = delete;
  ScenarioWorld& operator=(const ScenarioWorld&) = delete;

  // Before start.
  void SetHost(std::optional<std::string> name) { hostName_ = std::move(name); }
  void SetListedPorts(std::vector<std::string> names) { listedPorts_ = std::move(names); }
  ui::ToolSettings& Settings() { return settings_; }

  void Start();
  bool Started() const { return tool_ != nullptr; }
  ui::Tool& Tool() { return *tool_; }

  sim::SimulatedDrive& Drive() { return *drive_; }
  // The drive answers under another port name from now on.
  void MoveDriveTo(const std::string& portName);
  platform::FakeLine& DriveLine() { return *driveLine_; }

  platform::VirtualClock& Clock() { return clock_; }
  platform::Duration TimeSinceStart() const { return clock_.Now() - startTime_; }

  // Frames that reached the drive and were not yet checked, oldest first.
  std::deque<std::vector<uint8_t>>& PendingFrames();
  void ClearFrames();

  // A scenario's relative path lives in the run's temporary folder.
  std::filesystem::path ResolvePath(const std::string& path) const;

 private:
  platform::VirtualClock clock_;
  platform::FakeSerialSystem serial_;
  platform::FakeLine* driveLine_;
  std::string drivePort_;
  std::optional<std::vector<std::string>> listedPorts_;
  std::unique_ptr<sim::SimulatedDrive> drive_;
  std::optional<std::string> hostName_ = std::string("WORKSTATION");
  std::unique_ptr<platform::FixedHostInfo> host_;
  ui::ToolSettings settings_;
  std::unique_ptr<ui::Tool> tool_;
  platform::Duration startTime_{0};
  std::deque<std::vector<uint8_t>> frames_;
  std::filesystem::path folder_;
};

}  // namespace kv8::scenario
