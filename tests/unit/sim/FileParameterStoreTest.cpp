/*
 * Checks FileParameterStore, which saves a ParameterSet as a text file and loads it back. A
 * missing file loads as nothing. A saved set loads back equal and leaves no ".new" file behind.
 * Bad lines keep the default values, and saving into a folder that does not exist fails. Each test
 * gets its own temporary folder, which is removed afterwards.
 */
#include "sim/FileParameterStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace kv8::sim {
namespace {

class FileParameterStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number in the folder name keeps separate runs from sharing files.
    folder_ = std::filesystem::temp_directory_path() /
              ("kv8-sim-store-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "drive.state").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Binary mode writes bytes such as 0xFF and NUL unchanged.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(FileParameterStoreTest, NoFileMeansNothingStored) {
  FileParameterStore store(path_);
  EXPECT_FALSE(store.Load());
}

TEST_F(FileParameterStoreTest, SavedSetLoadsAgain) {
  ParameterSet set = DefaultParameters();
  set[13] = 1234;
  set[19] = 0xFFF1;
  FileParameterStore store(path_);
  ASSERT_TRUE(store.Save(set));
  EXPECT_EQ(FileParameterStore(path_).Load(), set);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
}

TEST_F(FileParameterStoreTest, BadLinesKeepTheDefaults) {
  // Only "13 1500" and "5 20", with its trailing comment, change the set. A value over 16 bits,
  // register 99, a non-number, a missing value, non-text bytes, a negative register and blank or
  // comment lines are each skipped.
  Write("# comment\n13 1500\n14 70000\n99 1\n7 x\n\n8\n5 20 # gain\n\xFF\xFE\n-1 5\n");
  const auto loaded = FileParameterStore(path_).Load();
  ASSERT_TRUE(loaded);
  ParameterSet expected = DefaultParameters();
  expected[13] = 1500;
  expected[5] = 20;
  EXPECT_EQ(*loaded, expected);
}

// 100000 random bytes from a fixed seed. Load still returns a set instead of nothing or a crash.
TEST_F(FileParameterStoreTest, BinaryJunkLoadsAsDefaults) {
  std::string junk(100000, '\0');
  std::mt19937 random(1);
  for (char& c : junk)
    c = static_cast<char>(random());
  Write(junk);
  const auto loaded = FileParameterStore(path_).Load();
  ASSERT_TRUE(loaded);
}

TEST_F(FileParameterStoreTest, SaveIntoAMissingFolderFails) {
  FileParameterStore store((folder_ / "missing" / "drive.state").string());
  EXPECT_FALSE(store.Save(DefaultParameters()));
}

}  // namespace
}  // namespace kv8::sim
