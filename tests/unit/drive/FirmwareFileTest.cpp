#include "drive/FirmwareFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kv8::drive {
namespace {

namespace fs = std::filesystem;

class FirmwareFileTest : public ::testing::Test {
 protected:
  FirmwareFileTest()
      : folder_(fs::temp_directory_path() /
                ("kv8-firmware-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(folder_);
  }
  ~FirmwareFileTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string Write(const std::string& name, size_t size) {
    const fs::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i)
      out.put(static_cast<char>(i & 0xFF));
    return path.string();
  }

  fs::path folder_;
};

TEST_F(FirmwareFileTest, ReadsTheWholeFileUpToTheLimit) {
  const FirmwareFile file = ReadFirmwareFile(Write("image.bin", 300), 300);
  EXPECT_TRUE(file.opened);
  EXPECT_TRUE(file.readWhole);
  EXPECT_EQ(file.size, 300);
  ASSERT_EQ(file.bytes.size(), 300u);
  EXPECT_EQ(file.bytes[257], 1);
}

TEST_F(FirmwareFileTest, ALargerFileIsMeasuredButNotRead) {
  const FirmwareFile file = ReadFirmwareFile(Write("large.bin", 301), 300);
  EXPECT_TRUE(file.opened);
  EXPECT_FALSE(file.readWhole);
  EXPECT_EQ(file.size, 301);
  EXPECT_TRUE(file.bytes.empty());
}

#ifndef _WIN32  // named pipes and backslashes in names are POSIX's
TEST_F(FirmwareFileTest, OnlyARegularFileOpens) {
  // A pipe without a writer would block the tool in the open; a folder reads nothing.
  const fs::path fifo = folder_ / "pipe.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string backslash = Write("a\\b.bin", 3);
  struct Case {
    std::string path;
    bool opened;
  };
  const Case cases[] = {
      {(folder_ / "missing.bin").string(), false},
      {folder_.string(), false},
      {fifo.string(), false},
      // The path is taken as given: a backslash is part of the name.
      {backslash, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFirmwareFile(c.path, 300).opened, c.opened) << c.path;
  }
}
#endif

}  // namespace
}  // namespace kv8::drive
