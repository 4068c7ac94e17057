/*
 * Checks PublishedLink, which publishes a symbolic link to a terminal path. With no path given, it
 * takes the first free kv8-sim-N name in a links folder, creating the folder if needed. It takes
 * over a dangling link or one whose lock is free. A given path is used unless a regular file or a
 * live link already sits there. When destroyed, the object removes its link only if the link at
 * that path is still its own.
 */
#include "sim/PublishedLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;

class PublishedLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("kv8-sim-links-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_ / "dev");
    // An empty file under dev stands in for the terminal device the link points to.
    target_ = (folder_ / "dev" / "pts7").string();
    std::ofstream(target_) << "";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // SetUp never creates this folder, so the first test also shows that Publish creates it.
  std::string Links() const { return (folder_ / "kv8-sim").string(); }

  fs::path folder_;
  std::string target_;
};

TEST_F(PublishedLinkTest, TakesTheFirstFreeNameAndRemovesItAtTheEnd) {
  std::string error;
  {
    auto first = PublishedLink::Publish(target_, std::nullopt, Links(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->Path(), Links() + "/kv8-sim-0");
    EXPECT_EQ(fs::read_symlink(first->Path()), target_);
    auto second = PublishedLink::Publish(target_, std::nullopt, Links(), error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->Path(), Links() + "/kv8-sim-1");
  }
  EXPECT_TRUE(fs::is_empty(Links()));
}

TEST_F(PublishedLinkTest, ALinkLeftBehindIsTakenOver) {
  fs::create_directories(Links());
  // A link left behind whose target no longer exists counts as free.
  fs::create_symlink(folder_ / "dev" / "gone", Links() + "/kv8-sim-0");
  std::string error;
  auto link = PublishedLink::Publish(target_, std::nullopt, Links(), error);
  ASSERT_TRUE(link) << error;
  EXPECT_EQ(link->Path(), Links() + "/kv8-sim-0");
  EXPECT_EQ(fs::read_symlink(link->Path()), target_);
}

TEST_F(PublishedLinkTest, AGivenPathIsUsedAndAFileThereIsLeftAlone) {
  std::string error;
  const std::string path = (folder_ / "elsewhere" / "drive").string();
  {
    auto link = PublishedLink::Publish(target_, path, Links(), error);
    ASSERT_TRUE(link) << error;
    EXPECT_EQ(link->Path(), path);
  }
  // symlink_status also detects a dangling link, so this proves the link itself was removed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  std::ofstream(path) << "data";
  // A regular file at the given path is refused with an error text and left untouched.
  EXPECT_FALSE(PublishedLink::Publish(target_, path, Links(), error));
  EXPECT_NE(error, "");
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(PublishedLinkTest, ALinkTakenOverByAnotherIsNotRemoved) {
  std::string error;
  const std::string path = (folder_ / "drive").string();
  {
    auto link = PublishedLink::Publish(target_, path, Links(), error);
    ASSERT_TRUE(link);
    // The link at the path is replaced by a different one before destruction, so destruction must
    // leave it alone.
    fs::remove(path);
    fs::create_symlink("/dev/null", path);
  }
  EXPECT_EQ(fs::read_symlink(path), "/dev/null");
}

// A simulator ended by SIGKILL leaves its link, and its pseudo-terminal's number may since have
// gone to another terminal: the link still leads somewhere, but its lock is free. A new simulator
// removes it and takes the name; a link of a running simulator is left alone.
TEST_F(PublishedLinkTest, AStaleLinkIsReplacedAndALiveOneKept) {
  fs::create_directories(Links());
  const std::string other = (folder_ / "dev" / "pts9").string();
  std::ofstream(other) << "";
  // The link leads to an existing file, but its lock file has text in it and nobody holds the
  // lock, so the link counts as stale.
  fs::create_symlink(other, Links() + "/kv8-sim-0");
  std::ofstream(Links() + "/kv8-sim-0.lock") << "4242\n";
  std::string error;
  auto live = PublishedLink::Publish(target_, std::nullopt, Links(), error);
  ASSERT_TRUE(live) << error;
  EXPECT_EQ(live->Path(), Links() + "/kv8-sim-0");
  EXPECT_EQ(fs::read_symlink(live->Path()), target_);
  // After the takeover, the new link reports as belonging to a running simulator.
  EXPECT_TRUE(platform::IsLiveSimulatorLink(live->Path()));

  // A second publish skips the live kv8-sim-0 and takes kv8-sim-1. Asking for the live path
  // explicitly fails and leaves that link pointing at the first target.
  auto next = PublishedLink::Publish(other, std::nullopt, Links(), error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(next->Path(), Links() + "/kv8-sim-1");
  EXPECT_FALSE(PublishedLink::Publish(other, live->Path(), Links(), error));
  EXPECT_EQ(fs::read_symlink(live->Path()), target_);
}

}  // namespace
}  // namespace kv8::sim
