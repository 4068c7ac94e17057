#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

// Two scenarios running at once must never share a folder for their files.
TEST(TemporaryFolder, EachCallMakesANewEmptyFolderOfItsOwn) {
  const std::string first = MakeTemporaryFolder("kv8-test-");
  const std::string second = MakeTemporaryFolder("kv8-test-");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const std::string& folder : {first, second}) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_TRUE(fs::is_empty(folder)) << folder;
    EXPECT_EQ(fs::path(folder).filename().string().rfind("kv8-test-", 0), 0u) << folder;
    // Compared with a separator at the end: Windows gives the temporary folder with one.
    EXPECT_EQ((fs::path(folder).parent_path() / "").lexically_normal(),
              (fs::temp_directory_path() / "").lexically_normal());
    fs::remove(folder);
  }
}

}  // namespace
}  // namespace kv8::platform
