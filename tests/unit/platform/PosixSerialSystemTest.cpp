/*
 * Builds a throwaway tree of device, sysfs, by-id and simulator-link folders and points
 * PosixSerialSystem at it through PosixPortRoots. It checks which entries ListPorts reports and
 * how simulator links depend on a held SimulatorLinkLock. It also checks how DevicePath places
 * bare names and where SimulatorLinkFolder points. A real pseudo-terminal is the target of
 * simulator links so they resolve to a terminal.
 */
#include "platform/PosixSerialSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/SimulatorLinks.h"
#include "unit/platform/PseudoTerminal.h"

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

// A private tree standing in for /dev, /sys/class/tty, /dev/serial/by-id and the simulator's
// link folder.
class PortTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kv8-ports-XXXXXX").string();
    // mkdtemp replaces the X's with a unique name, so concurrent runs get separate trees.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The canonical form resolves any symlinks in the temporary path, so every path built from
    // root_ is written fully resolved.
    root_ = fs::canonical(pattern);
    // The four roots are given in the order dev, sys, by-id, sim.
    roots_ = {(root_ / "dev").string(), (root_ / "sys").string(), (root_ / "by-id").string(),
              (root_ / "sim").string()};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Missing parent folders are created first, so tests can name files deep in the tree.
  void File(const fs::path& relative, const std::string& content = "") {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << content;
  }
  void Link(const fs::path& relative, const fs::path& target) {
    fs::create_directories((root_ / relative).parent_path());
    fs::create_symlink(target, root_ / relative);
  }
  std::string Path(const fs::path& relative) const { return (root_ / relative).string(); }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  PosixPortRoots roots_;
};

// Expected: ttyS0 is listed, with its nonzero type and device folder. ttyS1 (type 0) and ttyS2 (no
// sysfs entry) are not, nor are tty0, ttyUSB and ttyS1x despite being in the dev folder. ttyUSB0
// appears under its own and its by-id name. ttyUSB9 outside dev is listed because a by-id link
// reaches it. The dangling by-id link and the stale and killed simulator links are left out.
TEST_F(PortTreeTest, ListsEachSerialDeviceOnceAsFullPathAndAdaptersAlsoByTheirStableName) {
  testing::PseudoTerminal simulatorPort;
  ASSERT_TRUE(simulatorPort.IsOpen());

  File("dev/ttyS0");
  File("sys/ttyS0/type", "4\n");  // a 16550A
  fs::create_directories(root_ / "sys/ttyS0/device");
  File("dev/ttyS1");
  File("sys/ttyS1/type", "0\n");  // the kernel's placeholder for a port that is not fitted
  fs::create_directories(root_ / "sys/ttyS1/device");
  File("dev/ttyS2");  // no device behind it at all
  File("dev/ttyUSB0");
  File("dev/ttyACM3");
  File("dev/tty0");
  File("dev/ttyUSB");
  File("dev/ttyS1x");
  File("elsewhere/ttyUSB9");
  Link("by-id/usb-FTDI_FT232R_A1-if00-port0", root_ / "dev/ttyUSB0");  // same as dev/ttyUSB0
  Link("by-id/usb-Prolific_PL2303-if00-port0", root_ / "elsewhere/ttyUSB9");
  Link("by-id/usb-Gone-if00-port0", root_ / "dev/ttyUSB5");
  Link("sim/kv8-sim-node1", simulatorPort.SlavePath());
  // The lock is held while running lives, which marks node1's simulator as alive during ListPorts.
  const auto running = SimulatorLinkLock::Acquire(Path("sim/kv8-sim-node1"));
  ASSERT_TRUE(running.has_value());
  Link("sim/kv8-sim-stale", "/dev/pts/kv8-no-such-pty");
  // Left by a simulator that was killed: its terminal exists, since another took its number.
  Link("sim/kv8-sim-killed", simulatorPort.SlavePath());
  // This lock file is only written, never held, so the killed link has no live holder.
  File("sim/kv8-sim-killed.lock", "12345\n");

  PosixSerialSystem system(roots_);
  EXPECT_EQ(Sorted(system.ListPorts()),
            Sorted({Path("dev/ttyS0"), Path("dev/ttyUSB0"), Path("dev/ttyACM3"),
                    Path("by-id/usb-FTDI_FT232R_A1-if00-port0"), Path("elsewhere/ttyUSB9"),
                    Path("by-id/usb-Prolific_PL2303-if00-port0"), Path("sim/kv8-sim-node1")}));
}

TEST_F(PortTreeTest, MissingFoldersListNothing) {
  PosixSerialSystem system(roots_);
  EXPECT_TRUE(system.ListPorts().empty());
  // ConventionalPorts gives the fixed /dev/ttyS0 to /dev/ttyS3 names whatever the roots contain.
  EXPECT_EQ(system.ConventionalPorts(),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"}));
}

TEST_F(PortTreeTest, ListedSimulatorPortOpens) {
  testing::PseudoTerminal simulatorPort;
  ASSERT_TRUE(simulatorPort.IsOpen());
  Link("sim/kv8-sim-node1", simulatorPort.SlavePath());
  std::optional<SimulatorLinkLock> running = SimulatorLinkLock::Acquire(Path("sim/kv8-sim-node1"));
  ASSERT_TRUE(running.has_value());
  PosixSerialSystem system(roots_);
  const std::vector<std::string> ports = system.ListPorts();
  ASSERT_EQ(ports.size(), 1u);
  // The listed name goes through DevicePath before opening, as a chosen port would.
  EXPECT_NE(system.Open(system.DevicePath(ports[0])), nullptr);

  // Once its simulator has gone the link is neither listed nor opened, even typed in full.
  running.reset();
  EXPECT_TRUE(system.ListPorts().empty());
  OpenFailure failure;
  // failure receives the reason the open was refused.
  EXPECT_EQ(system.Open(Path("sim/kv8-sim-node1"), &failure), nullptr);
  EXPECT_EQ(failure.reason, OpenFailureReason::NoSuchPort);
  EXPECT_TRUE(IsStaleSimulatorLink(Path("sim/kv8-sim-node1"), Path("sim")));
  // A link elsewhere without a lock beside it is no simulator's.
  Link("elsewhere/my-adapter", simulatorPort.SlavePath());
  EXPECT_FALSE(IsStaleSimulatorLink(Path("elsewhere/my-adapter"), Path("sim")));
}

TEST(PosixSerialSystemTest, DevicePathKeepsPathsAndPlacesBareNames) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"ttyS0", "/dev/ttyS0"},
      {"/dev/ttyS1", "/dev/ttyS1"},
      {"/run/user/1000/kv8-sim/node1", "/run/user/1000/kv8-sim/node1"},
      {"./ttyACM0", "./ttyACM0"},
  };
  PosixSerialSystem system;
  // Bare names get /dev/ in front; names with a slash, relative ones included, are kept as given.
  for (const Case& c : cases)
    EXPECT_EQ(system.DevicePath(c.name), c.path) << c.name;
}

TEST(SimulatorLinkFolderTest, FollowsRuntimeDirectory) {
  struct Case {
    const char* runtimeDir;  // null: unset
    const char* folder;
  };
  const Case cases[] = {
      {"/run/user/1000", "/run/user/1000/kv8-sim"},
      {"", "/tmp/kv8-sim"},
      {nullptr, "/tmp/kv8-sim"},
  };
  // setenv can invalidate the pointer getenv returned, so the value is copied now while saved
  // still records whether the variable was set.
  const char* saved = getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  for (const Case& c : cases) {
    // An empty value falls back to /tmp just as an unset one does.
    if (c.runtimeDir != nullptr) {
      setenv("XDG_RUNTIME_DIR", c.runtimeDir, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(SimulatorLinkFolder(), c.folder) << (c.runtimeDir ? c.runtimeDir : "(unset)");
  }
  // Restores the variable as it was, so later tests in the process are unaffected.
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace kv8::platform
