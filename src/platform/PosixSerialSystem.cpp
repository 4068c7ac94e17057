#include "platform/PosixSerialSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "platform/PosixSerialDevice.h"
#include "platform/SimulatorLinks.h"

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

// Device names the listing takes as serial ports: a prefix followed by a number.
struct PortFamily {
  std::string_view prefix;
  bool needsHardwareCheck;  // the kernel makes ttyS nodes for ports that are not fitted
};

constexpr PortFamily kPortFamilies[] = {
    {"ttyS", true},
    {"ttyUSB", false},
    {"ttyACM", false},
};

// The serial core's UART type of "no such hardware".
constexpr int kPortUnknown = 0;

bool IsNumbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// A ttyS node names fitted hardware when the kernel bound it to a device and its UART type is
// known. Judged from sysfs without opening the port: an open would raise DTR and RTS.
bool IsFittedPort(const fs::path& ttyClassFolder, const std::string& name) {
  std::error_code error;
  const fs::path entry = ttyClassFolder / name;
  if (!fs::exists(entry / "device", error)) return false;
  std::ifstream typeFile(entry / "type");
  int type = kPortUnknown;
  if (!(typeFile >> type)) return true;  // kernels without the attribute: trust the binding
  return type != kPortUnknown;
}

std::vector<std::string> SortedEntryNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One list with each device once, however many paths lead to it.
class PortCollector {
 public:
  void Add(const fs::path& shown, const fs::path& device) {
    std::error_code error;
    const fs::path real = fs::canonical(device, error);
    if (error || !seen_.insert(real.string()).second) return;
    ports_.push_back(shown.string());
  }
  // A second, stable name of a device (a USB adapter's by-id link), shown beside its tty name:
  // the tty name changes with the order adapters are plugged in, this one does not.
  void AddStableName(const fs::path& link) {
    std::error_code error;
    // Only a link is a second name; anything else there is the device itself, listed already.
    if (!fs::is_symlink(link, error) || !fs::exists(link, error)) return;
    if (!stableNames_.insert(link.string()).second) return;
    ports_.push_back(link.string());
  }
  std::vector<std::string> Take() { return std::move(ports_); }

 private:
  std::set<std::string> seen_;
  std::set<std::string> stableNames_;
  std::vector<std::string> ports_;
};

}  // namespace

std::string PosixSerialSystem::DevicePath(const std::string& portName) const {
  if (portName.find('/') != std::string::npos) return portName;
  return (fs::path(roots_.deviceFolder) / portName).string();
}

std::unique_ptr<SerialDevice> PosixSerialSystem::Open(const std::string& devicePath,
                                                      OpenFailure* failure) {
  // Typed or remembered, a stale simulator link is never opened: Modbus frames must not go to
  // whatever terminal now has its number.
  if (IsStaleSimulatorLink(devicePath, roots_.simulatorLinkFolder)) {
    if (failure != nullptr) *failure = {OpenFailureReason::NoSuchPort, 0};
    return nullptr;
  }
  return PosixSerialDevice::Open(devicePath, failure);
}

std::vector<std::string> PosixSerialSystem::ListPorts() {
  PortCollector ports;
  const fs::path deviceFolder(roots_.deviceFolder);
  for (const std::string& name : SortedEntryNames(deviceFolder)) {
    for (const PortFamily& family : kPortFamilies) {
      if (!IsNumbered(name, family.prefix)) continue;
      if (family.needsHardwareCheck && !IsFittedPort(roots_.ttyClassFolder, name)) continue;
      ports.Add(deviceFolder / name, deviceFolder / name);
    }
  }
  // by-id links name USB adapters by their serial number: listed under that name and, once, as
  // the device they lead to.
  const fs::path byIdFolder(roots_.byIdFolder);
  for (const std::string& name : SortedEntryNames(byIdFolder)) {
    std::error_code error;
    const fs::path real = fs::canonical(byIdFolder / name, error);
    if (error) continue;
    ports.Add(real, real);
    ports.AddStableName(byIdFolder / name);
  }
  // A running simulated drive publishes links to its pseudo-terminals. A link left behind by a
  // simulator that has ended is skipped even when it leads somewhere: its pseudo-terminal's
  // number may have gone to an unrelated terminal.
  const fs::path simulatorFolder(roots_.simulatorLinkFolder);
  for (const std::string& name : SortedEntryNames(simulatorFolder)) {
    std::error_code error;
    const fs::path link = simulatorFolder / name;
    if (fs::is_symlink(fs::symlink_status(link, error)) && IsLiveSimulatorLink(link.string()) &&
        fs::exists(link, error) && !fs::is_directory(link, error)) {
      ports.Add(link, link);
    }
  }
  return ports.Take();
}

std::vector<std::string> PosixSerialSystem::ConventionalPorts() const {
  return {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
}

}  // namespace kv8::platform
