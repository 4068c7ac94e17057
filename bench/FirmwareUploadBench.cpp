// The firmware upload of a whole 256 KiB image: how long it takes, next to the protocol's bound
// of records x (wire time + the two 100 ms waits + the acknowledgement). A real upload of that
// size takes minutes, so it runs in virtual time against the in-process simulated drive, where
// the waits, the wire time at 9600 baud and the boot loader's answer are exact. A short upload in
// real time against the simulated drive on a pseudo-terminal follows (a pseudo-terminal has no
// wire time, so only the waits and the ticks count there). The bound takes the wire time and the
// waits one after the other; the tool's first wait runs while a long record is still on the wire,
// so an upload somewhat under the bound is what a sound transfer shows.
//
//   kv8_firmware_upload_bench [REAL_TIME_RECORDS]   (default 10; 0 skips the real-time run)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drive/FirmwareImage.h"
#include "forms/UiEvent.h"
#include "forms/VirtualTime.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveBus.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"
#include "ui/Tool.h"

namespace {

using namespace kv8;
namespace fs = std::filesystem;
using forms::UiEvent;

constexpr double kBaudRate = 9600;
constexpr double kBitsPerCharacter = 11;  // start, 8 data, even parity, stop
constexpr double kWaitsPerRecordMs = 200;
constexpr size_t kAcknowledgeCharacters = 1;

double WireMs(size_t characters) {
  return static_cast<double>(characters) * kBitsPerCharacter / kBaudRate * 1000;
}

// Full records of 258 bytes, then a last record that makes the image exactly `bytes` long.
std::vector<uint8_t> MakeImage(size_t bytes) {
  std::vector<uint8_t> image;
  while (bytes - image.size() > 2 * drive::kMaxRecordBytes) {
    image.insert(image.end(), {'S', '1', 255});
    image.resize(image.size() + 255, 0xA5);
  }
  const size_t rest = bytes - image.size();
  const size_t first = rest / 2;
  image.insert(image.end(), {'S', '1', static_cast<uint8_t>(first - 3)});
  image.resize(image.size() + first - 3, 0x5A);
  image.insert(image.end(), {'S', '7', static_cast<uint8_t>(rest - first - 3)});
  image.resize(bytes, 0x00);
  return image;
}

struct Bound {
  int records = 0;
  double ms = 0;
};

Bound ProtocolBound(const std::vector<uint8_t>& image) {
  Bound bound;
  for (size_t offset = 0; offset < image.size(); offset += drive::RecordLength(image, offset)) {
    ++bound.records;
    bound.ms += WireMs(drive::RecordLength(image, offset)) + kWaitsPerRecordMs +
                WireMs(kAcknowledgeCharacters);
  }
  return bound;
}

std::string WriteImage(const std::vector<uint8_t>& image, const std::string& name) {
  const fs::path path =
      fs::temp_directory_path() / (name + std::to_string(std::random_device{}()) + ".bin");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  return path.string();
}

void StartUpload(ui::Tool& tool, const std::string& port, const std::string& path) {
  forms::Application& app = tool.application;
  app.Dispatch(UiEvent::Type("ComboBox1", port));
  app.Dispatch(UiEvent::Click("Button1"));
  app.Dispatch(UiEvent::Expand("CategoryPanel6"));
  app.Dispatch(UiEvent::Click("Button4"));
  app.Dispatch(UiEvent::DialogAccept("OpenDialog2", path));
  app.Dispatch(UiEvent::Click("Button5"));
}

void Report(const char* title, const Bound& bound, double uploadMs, const ui::Tool& tool) {
  std::printf("%s\n", title);
  std::printf("  records                 %d\n", bound.records);
  std::printf("  completed               %s\n", tool.pollState.UpgradeCompleted ? "yes" : "NO");
  std::printf("  upload time             %.1f s (%.1f ms per record)\n", uploadMs / 1000,
              uploadMs / bound.records);
  std::printf("  protocol bound          %.1f s (%.1f ms per record)\n", bound.ms / 1000,
              bound.ms / bound.records);
  std::printf("  upload / bound          %.3f\n", uploadMs / bound.ms);
}

void VirtualTimeUpload() {
  const std::vector<uint8_t> image = MakeImage(drive::kFirmwareImageBytes);
  const std::string path = WriteImage(image, "kv8-bench-256k-");
  platform::VirtualClock clock;
  platform::FakeSerialSystem serial(clock);
  platform::FakeLine& line = serial.AddLine("SIM");
  sim::SimulatedDrive drive(clock, line);
  platform::FixedHostInfo host{"BENCH"};
  ui::Tool tool({clock, serial, host});
  tool.Start();

  const auto wallStart = std::chrono::steady_clock::now();
  StartUpload(tool, "SIM", path);
  const platform::Duration start = clock.Now();
  while (tool.pollState.FirmwareTransferActive)
    forms::RunTicks(tool.loop, clock, 1);
  const double uploadMs = std::chrono::duration<double, std::milli>(clock.Now() - start).count();
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  fs::remove(path);
  Report("256 KiB image, virtual time, in-process drive at 9600 8E1", ProtocolBound(image),
         uploadMs, tool);
  std::printf("  drive's new software    %u.%u\n", drive.Input(16) >> 8, drive.Input(16) & 0xFF);
  std::printf("  computed in             %.0f ms of real time\n", wallMs);
}

void RealTimeUpload(int records) {
  std::unique_ptr<platform::PseudoTerminalMaster> pty = platform::PseudoTerminalMaster::Open();
  if (!pty) {
    std::printf("real time: no pseudo-terminal, skipped\n");
    return;
  }
  platform::RealClock driveClock;
  sim::DriveModel model;
  sim::DriveResponder responder{model};
  sim::DriveBus bus;
  bus.Attach(model, responder);
  sim::PtyServer server(*pty, bus, driveClock);
  std::jthread serving(
      [&server](std::stop_token stop) { server.Run([&stop] { return stop.stop_requested(); }); });

  const std::vector<uint8_t> image =
      MakeImage(static_cast<size_t>(records) * drive::kMaxRecordBytes);
  const std::string path = WriteImage(image, "kv8-bench-small-");
  platform::RealClock clock;
  platform::PosixSerialSystem serial;
  platform::FixedHostInfo host{"BENCH"};
  ui::Tool tool({clock, serial, host});
  tool.Start();
  StartUpload(tool, pty->SlavePath(), path);
  const auto start = std::chrono::steady_clock::now();
  // Ticks back to back, as the timer serves them once each is longer than its 200 ms.
  for (int tick = 0; tick < 10 * records && tool.pollState.FirmwareTransferActive; ++tick)
    tool.pollCycle.Timer_200msTimer();
  const double uploadMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  fs::remove(path);
  Report("small image, real time, kv8-sim's drive on a pseudo-terminal", ProtocolBound(image),
         uploadMs, tool);
}

}  // namespace

int main(int argc, char** argv) {
  const int realTimeRecords = argc > 1 ? std::atoi(argv[1]) : 10;
  VirtualTimeUpload();
  if (realTimeRecords > 0) RealTimeUpload(realTimeRecords);
  return 0;
}
