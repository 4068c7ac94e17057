/*
 * Checks the file helpers against real temporary files, pipes and devices. It covers which paths
 * OpenLogTarget accepts, that a regular file is emptied, that IgnoreBrokenPipe turns a write to a
 * readerless pipe into an EPIPE error, and that ReadRegularFile caps what it reads while still
 * reporting the full size.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TerminationSignals.h"

namespace kv8::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep each test's folder apart. The folder is removed first in
    // case an earlier run left it behind.
    folder_ = fs::temp_directory_path() /
              ("kv8-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// Which targets the traffic log opens: none of them may block the opener.
TEST_F(FilesTest, LogTargetsAreRegularFilesNewNamesAndCharacterDevices) {
  std::ofstream(Path("old.log")) << "previous session";
  // With no reader, opening this pipe for writing would block.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("read-pipe").c_str(), 0600), 0);
  // A pipe with a reader would open at once; it is refused all the same.
  const int reader = ::open(Path("read-pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {Path("old.log"), true},        {Path("new.log"), true},    {"/dev/null", true},
      {Path("pipe"), false},          {Path("read-pipe"), false}, {folder_.string(), false},
      {Path("missing/x.log"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenLogTarget(c.path) != nullptr, c.opens) << c.path;
  }
  ::close(reader);
  // old.log held text before, so a size of zero shows that opening it truncated it.
  EXPECT_EQ(fs::file_size(folder_ / "old.log"), 0u) << "a regular file is emptied";
  // Refusing the pipe leaves it in place, still a pipe.
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
}

TEST_F(FilesTest, AWriteToAVanishedReaderIsAnErrorNotTheEnd) {
  // Without this call, the write below raises SIGPIPE, whose default action ends the process.
  IgnoreBrokenPipe();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const char byte = 'x';
  EXPECT_EQ(::write(ends[1], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(ends[1]);
}

TEST_F(FilesTest, ReadRegularFileReadsAtMostWhatIsAsked) {
  std::ofstream(Path("ten"), std::ios::binary) << "0123456789";
  const RegularFileContents some = ReadRegularFile(Path("ten"), 4);
  EXPECT_TRUE(some.opened);
  // size is the whole file's ten bytes, though only four were read.
  EXPECT_EQ(some.size, 10);
  EXPECT_EQ(std::string(some.bytes.begin(), some.bytes.end()), "0123");
  // /dev/zero is not a regular file, so it is not opened at all.
  EXPECT_FALSE(ReadRegularFile("/dev/zero", 4).opened);
}

}  // namespace
}  // namespace kv8::platform
