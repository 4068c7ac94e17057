#pragma once

#include <string>
#include <utility>

#include "platform/SerialDevice.h"
#include "platform/SimulatorLinks.h"

namespace kv8::platform {

// Where the port listing looks; tests point these at a folder of their own.
struct PosixPortRoots {
  std::string deviceFolder = "/dev";
  std::string ttyClassFolder = "/sys/class/tty";
  std::string byIdFolder = "/dev/serial/by-id";
  std::string simulatorLinkFolder = SimulatorLinkFolder();

  // Every root in one folder: a system whose only ports are what lies there (a test's).
  static PosixPortRoots AllIn(const std::string& folder) {
    return {folder, folder, folder, folder};
  }
};

// The serial ports of a Linux system: terminal devices under /dev, opened by path.
class PosixSerialSystem final : public SerialSystem {
 public:
  PosixSerialSystem() = default;
  explicit PosixSerialSystem(PosixPortRoots roots) : roots_(std::move(roots)) {}

  // A bare name ("ttyUSB0") lies in the device folder; anything with a '/' is a path already.
  std::string DevicePath(const std::string& portName) const override;
  std::unique_ptr<SerialDevice> Open(const std::string& devicePath,
                                     OpenFailure* failure = nullptr) override;
  // Full paths: on-board ports that exist as hardware, USB adapters (also as found through their
  // by-id links, once each) and the ports a running simulated drive publishes.
  std::vector<std::string> ListPorts() override;
  std::vector<std::string> ConventionalPorts() const override;

 private:
  PosixPortRoots roots_;
};

}  // namespace kv8::platform
