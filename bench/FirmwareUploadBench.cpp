// The firmware upload of a whole 256 KiB image, with and without the fast link, each next to its
// bound. Without it the bound is records x (wire time + the two 100 ms waits + the
// acknowledgement); the tool's first wait runs while a long record is still on the wire, so an
// upload somewhat under that bound is what a sound transfer shows. With it the bound is the line
// itself: records x (wire time + 3.5 characters of silence before the record + the drive's
// turnaround, 3.5 characters for the simulated drive + the acknowledgement). A real upload of
// that size takes minutes, so it runs in virtual time against the in-process simulated drive,
// where the waits, the wire time at 9600 baud and the boot loader's answer are exact. A short
// upload in real time against the simulated drive on a pseudo-terminal follows (a pseudo-terminal
// has no wire time, so only the waits and the ticks count there).
//
//   kv8_firmware_upload_bench [REAL_TIME_RECORDS]   (default 10; 0 skips the real-time runs)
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
// The frame gap the fast link keeps before a record, and the simulated drive's turnaround: it
// answers once the record's frame has ended, 3.5 characters after its last byte.
constexpr double kGapCharacters = 3.5;
constexpr double kTurnaroundCharacters = 3.5;

double WireMs(double characters) {
  return characters * kBitsPerCharacter / kBaudRate * 1000;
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

Bound ProtocolBound(const std::vector<uint8_t>& image, bool fast) {
  const double perRecordMs =
      fast ? WireMs(kGapCharacters + kTurnaroundCharacters) : kWaitsPerRecordMs;
  Bound bound;
  for (size_t offset = 0; offset < image.size(); offset += drive::RecordLength(image, offset)) {
    ++bound.records;
    bound.ms += WireMs(static_cast<double>(drive::RecordLength(image, offset))) + perRecordMs +
                WireMs(kAcknowledgeCharacters);
  }
  return bound;
}

const char* ModeName(bool fast) {
  return fast ? "fast link" : "default";
}

std::string WriteImage(const std::vector<uint8_t>& image, const std::string& name) {
  const fs::path path =
      fs::temp_directory_path() / (name + std::to_string(std::random_device{}()) + ".bin");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  return path.string();
}

void StartUpload(ui::Tool& tool, const std::string& port, const std::string& path, bool fast) {
  forms::Application& app = tool.application;
  app.Dispatch(UiEvent::Type("ComboBox1", port));
  app.Dispatch(UiEvent::Check("CheckBox17", fast));  // "Collegamento veloce"
  app.Dispatch(UiEvent::Click("Button1"));
  app.Dispatch(UiEvent::Expand("CategoryPanel6"));
  app.Dispatch(UiEvent::Click("Button4"));
  app.Dispatch(UiEvent::DialogAccept("OpenDialog2", path));
  app.Dispatch(UiEvent::Click("Button5"));
}

struct Upload {
  Bound bound;
  double ms = 0;
  bool completed = false;
  std::string software;  // the drive's version afterwards, where the bench can see it
  double wallMs = 0;
};

void Report(const char* title, const Upload (&uploads)[2]) {
  std::printf("%s\n", title);
  std::printf("  %-26s %22s %22s\n", "", ModeName(false), ModeName(true));
  const auto row = [&uploads](const char* name, auto cell) {
    std::printf("  %-26s %22s %22s\n", name, cell(uploads[0]).c_str(), cell(uploads[1]).c_str());
  };
  const auto format = [](const char* pattern, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return std::string(text);
  };
  row("records", [](const Upload& u) { return std::to_string(u.bound.records); });
  row("completed", [](const Upload& u) { return std::string(u.completed ? "yes" : "NO"); });
  row("upload time", [&](const Upload& u) {
    return format("%.1f s (%.1f ms/rec)", u.ms / 1000, u.ms / u.bound.records);
  });
  row("bound", [&](const Upload& u) {
    return format("%.1f s (%.1f ms/rec)", u.bound.ms / 1000, u.bound.ms / u.bound.records);
  });
  row("upload / bound", [&](const Upload& u) { return format("%.3f", u.ms / u.bound.ms); });
  if (!uploads[0].software.empty()) {
    row("drive's new software", [](const Upload& u) { return u.software; });
  }
  if (uploads[0].wallMs > 0) {
    row("computed in (real time)", [&](const Upload& u) { return format("%.0f ms", u.wallMs); });
  }
}

Upload VirtualTimeUpload(const std::vector<uint8_t>& image, const std::string& path, bool fast) {
  platform::VirtualClock clock;
  platform::FakeSerialSystem serial(clock);
  platform::FakeLine& line = serial.AddLine("SIM");
  sim::SimulatedDrive drive(clock, line);
  platform::FixedHostInfo host{"BENCH"};
  ui::Tool tool({clock, serial, host});
  tool.Start();

  const auto wallStart = std::chrono::steady_clock::now();
  StartUpload(tool, "SIM", path, fast);
  const platform::Duration start = clock.Now();
  // The tool loop as it runs: idle steps between ticks, then the tick.
  while (tool.pollState.FirmwareTransferActive)
    forms::RunTicks(tool.loop, clock, 1);
  Upload upload;
  upload.bound = ProtocolBound(image, fast);
  upload.ms = std::chrono::duration<double, std::milli>(clock.Now() - start).count();
  upload.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  upload.completed = tool.pollState.UpgradeCompleted;
  upload.software =
      std::to_string(drive.Input(16) >> 8) + "." + std::to_string(drive.Input(16) & 0xFF);
  return upload;
}

Upload RealTimeUpload(const std::vector<uint8_t>& image, const std::string& path,
                      platform::PseudoTerminalMaster& pty, bool fast) {
  platform::RealClock clock;
  platform::PosixSerialSystem serial;
  platform::FixedHostInfo host{"BENCH"};
  ui::Tool tool({clock, serial, host});
  tool.Start();
  StartUpload(tool, pty.SlavePath(), path, fast);
  const auto start = std::chrono::steady_clock::now();
  // Ticks back to back, as the timer serves them once each is longer than its 200 ms; with the
  // fast link each sends its record without the fixed pause.
  const int records = ProtocolBound(image, fast).records;
  for (int tick = 0; tick < 10 * records && tool.pollState.FirmwareTransferActive; ++tick)
    tool.pollCycle.Timer_200msTimer();
  Upload upload;
  upload.bound = ProtocolBound(image, fast);
  upload.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  upload.completed = tool.pollState.UpgradeCompleted;
  return upload;
}

void VirtualTimeUploads() {
  const std::vector<uint8_t> image = MakeImage(drive::kFirmwareImageBytes);
  const std::string path = WriteImage(image, "kv8-bench-256k-");
  const Upload uploads[2] = {VirtualTimeUpload(image, path, false),
                             VirtualTimeUpload(image, path, true)};
  fs::remove(path);
  Report("256 KiB image, virtual time, in-process drive at 9600 8E1", uploads);
}

void RealTimeUploads(int records) {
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
  Upload uploads[2];
  // The second upload finds the drive restarted on the software of the first.
  for (const bool fast : {false, true})
    uploads[fast ? 1 : 0] = RealTimeUpload(image, path, *pty, fast);
  fs::remove(path);
  Report("small image, real time, kv8-sim's drive on a pseudo-terminal", uploads);
}

}  // namespace

int main(int argc, char** argv) {
  const int realTimeRecords = argc > 1 ? std::atoi(argv[1]) : 10;
  VirtualTimeUploads();
  if (realTimeRecords > 0) RealTimeUploads(realTimeRecords);
  return 0;
}
