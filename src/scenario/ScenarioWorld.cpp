#include "scenario/ScenarioWorld.h"

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <system_error>

#include "diagnostics/EventTime.h"
#include "platform/Files.h"

namespace kv8::scenario {
namespace {

constexpr char kDefaultDrivePort[] = "SIM";

std::filesystem::path ScratchFolder() {
  const std::string folder = platform::MakeTemporaryFolder("kv8-scenario-");
  if (folder.empty()) return std::filesystem::temp_directory_path();
  return folder;
}

}  // namespace

ScenarioWorld::ScenarioWorld()
    : serial_(clock_),
      driveLine_(&serial_.AddLine(kDefaultDrivePort)),
      drivePort_(kDefaultDrivePort),
      drive_(std::make_unique<sim::SimulatedDrive>(clock_, *driveLine_)),
      folder_(ScratchFolder()) {}

ScenarioWorld::~ScenarioWorld() {
  tool_.reset();
  drive_.reset();
  std::error_code ignored;
  if (folder_ != std::filesystem::temp_directory_path())
    std::filesystem::remove_all(folder_, ignored);
}

void ScenarioWorld::Start() {
  // By default the system lists only the drive's port.
  serial_.SetListedPorts(listedPorts_.value_or(std::vector<std::string>{drivePort_}));
  host_ = std::make_unique<platform::FixedHostInfo>(hostName_);
  // The event log keeps its files in the scenario's folder, never in the user's own.
  settings_.EventFolder = (folder_ / "events").string();
  tool_ = std::make_unique<ui::Tool>(ui::ToolPlatform{clock_, serial_, *host_}, settings_);
  startTime_ = clock_.Now();
  // Events are dated from midnight UTC of a fixed day at start, so that rows and files can be
  // checked.
  tool_->eventLog.Now = [this] {
    using namespace std::chrono;
    const sys_days day = year(2026) / January / 1;
    return diagnostics::EventTimeAt(day + duration_cast<milliseconds>(TimeSinceStart()),
                                    minutes(0));
  };
  // The log file's time stamps count from 00:00.00 at start, so that files can be checked.
  tool_->monitor.LocalTime = [this] {
    const int64_t hundredths = TimeSinceStart().count() / 10'000;
    return diagnostics::TimeOfDay{static_cast<int>(hundredths / 6000 % 60),
                                  static_cast<int>(hundredths / 100 % 60),
                                  static_cast<int>(hundredths % 100)};
  };
  tool_->Start();
}

void ScenarioWorld::MoveDriveTo(const std::string& portName) {
  // The old name is gone: opening it fails as a missing device does.
  driveLine_->RefuseOpen(true);
  driveLine_ = &serial_.AddLine(portName);
  driveLine_->RefuseOpen(false);
  drivePort_ = portName;
  drive_->AttachTo(*driveLine_);
  // Unless the scenario fixed the list, the system now offers the new port too, as it does an
  // adapter plugged in while the tool runs.
  if (tool_ && !listedPorts_) {
    std::vector<std::string> listed = serial_.ListPorts();
    if (std::ranges::find(listed, portName) == listed.end()) listed.push_back(portName);
    serial_.SetListedPorts(std::move(listed));
  }
}

std::deque<std::vector<uint8_t>>& ScenarioWorld::PendingFrames() {
  for (auto& frame : drive_->TakeReceivedFrames())
    frames_.push_back(std::move(frame));
  return frames_;
}

void ScenarioWorld::ClearFrames() {
  PendingFrames().clear();
}

std::filesystem::path ScenarioWorld::ResolvePath(const std::string& path) const {
  const std::filesystem::path given(path);
  // "/x" names the same file as written on Windows too (the current drive's root), where it is
  // not absolute: joined to the folder it would take the folder's drive letter.
  return given.has_root_directory() ? given : folder_ / given;
}

}  // namespace kv8::scenario
