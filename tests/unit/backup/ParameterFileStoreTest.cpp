/*
 * Saves a sample parameter set to disk and loads it back, in a folder that each test creates under
 * the system temp directory and removes afterwards. The saved bytes must equal ParameterFileText
 * for the same set, language and model name, and the load must give an equal set. A save into a
 * missing folder must fail without leaving a file. A load must refuse a missing path, a directory,
 * a named pipe and an oversized file, each with its expected fault.
 */
#include "backup/ParameterFileStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "SampleFile.h"
#include "backup/ParameterFileText.h"

namespace kv8::backup {
namespace {

namespace fs = std::filesystem;

class ParameterFileStoreTest : public ::testing::Test {
 protected:
  ParameterFileStoreTest()
      : folder_(fs::temp_directory_path() /
                ("kv8-backup-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(folder_);
  }
  ~ParameterFileStoreTest() override {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, and a folder left behind is
    // ignored.
    fs::remove_all(folder_, ignored);
  }

  static std::string Contents(const fs::path& path) {
    // Binary mode keeps line endings as written, so the text compares byte for byte with the
    // generated one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

TEST_F(ParameterFileStoreTest, SavesTheTextAndLoadsTheSameSetBack) {
  const std::string path = (folder_ / "axis1.toml").string();
  ASSERT_TRUE(SaveParameterFile(path, testing::SampleFile(), TextLanguage::Italian, "KV8-Q1"));
  EXPECT_EQ(Contents(path),
            ParameterFileText(testing::SampleFile(), TextLanguage::Italian, "KV8-Q1"));
  const FileReading reading = LoadParameterFile(path);
  ASSERT_TRUE(reading.file) << FileProblemText(reading.problem, TextLanguage::English);
  EXPECT_EQ(*reading.file, testing::SampleFile());
}

TEST_F(ParameterFileStoreTest, AFailedSaveLeavesNoFile) {
  // The subfolder is never created, so the save cannot open its target.
  const std::string path = (folder_ / "no-such-folder" / "axis1.toml").string();
  EXPECT_FALSE(SaveParameterFile(path, testing::SampleFile(), TextLanguage::English, ""));
  EXPECT_FALSE(fs::exists(path));
}

#ifndef _WIN32  // named pipes as Linux has them
TEST_F(ParameterFileStoreTest, RefusesWhatIsNoRegularFileOrFarTooLargeWithoutBlocking) {
  // A pipe without a writer would block the reader in its open.
  const fs::path fifo = folder_ / "pipe.toml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = folder_ / "large.toml";
  // One byte over the limit must already be refused as TooLarge.
  std::ofstream(large) << std::string(kMaxParameterFileBytes + 1, '#');
  struct Case {
    fs::path path;
    FileFault fault;
  };
  const Case cases[] = {
      {folder_ / "missing.toml", FileFault::NotOpened},
      {folder_, FileFault::NotOpened},
      {fifo, FileFault::NotOpened},
      {large, FileFault::TooLarge},
  };
  for (const Case& c : cases) {
    const FileReading reading = LoadParameterFile(c.path.string());
    EXPECT_FALSE(reading.file) << c.path;
    EXPECT_EQ(reading.problem.fault, c.fault) << c.path;
  }
}
#endif

}  // namespace
}  // namespace kv8::backup
