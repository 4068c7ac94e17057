/*
 * Checks the program file format and how it is saved and loaded. A file holds four 12-byte
 * records, each of quota, wait and enabled as little-endian 32-bit words in step order, 48 bytes
 * in all. Decoding needs at least 48 bytes and ignores anything after them. Loading also refuses
 * missing, short, folder and named-pipe paths and a negative wait. Saving replaces the target
 * whole, follows symbolic links, keeps permissions and leaves nothing else in the folder, even
 * when it fails. The disk tests each get their own temporary folder, created in SetUp and removed
 * in TearDown.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "operation/ProgramFile.h"

namespace kv8::operation {
namespace {

namespace fs = std::filesystem;

// Copies the encoded bytes into a vector so they compare directly with a vector literal or with a
// file's contents.
std::vector<uint8_t> Bytes(const ProgramFileBytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(ProgramFileTest, RecordsAreLittleEndianQuotaWaitEnabledInStepOrder) {
  ProgramFileSteps steps{};
  steps[0] = {.quota = 5, .wait = 0, .enabled = 0};
  steps[1] = {.quota = -1000, .wait = 3, .enabled = 1};
  steps[3] = {.quota = 0x01020304, .wait = 0x7FFFFFFF, .enabled = 0};
  // -1000 is 0xFFFFFC18, written low byte first as 18 FC FF FF. Step 3 is left default and encodes
  // as twelve zero bytes.
  const std::vector<uint8_t> expected = {
      0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // step 1
      0x18, 0xFC, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // step 2
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // step 3
      0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00,  // step 4
  };
  EXPECT_EQ(Bytes(EncodeProgramFile(steps)), expected);
}

TEST(ProgramFileTest, EveryFieldSurvivesARoundTripAsHeld) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Extreme words and enabled values other than 0 and 1 come back unchanged. Decoding neither
  // clamps them nor refuses a negative wait; only loading does.
  const ProgramFileSteps steps = {{
      {.quota = kMin, .wait = -1, .enabled = 7},
      {.quota = kMax, .wait = kMin, .enabled = 0xFFFFFFFF},
      {.quota = -1, .wait = kMax, .enabled = 0x80000000},
      {.quota = 0, .wait = 0, .enabled = 0},
  }};
  const ProgramFileBytes bytes = EncodeProgramFile(steps);
  const std::optional<ProgramFileSteps> decoded = DecodeProgramFile(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, steps);
}

TEST(ProgramFileTest, ShorterThanFourRecordsIsRefusedAndBytesBeyondThemAreIgnored) {
  ProgramFileSteps steps{};
  steps[2] = {.quota = 123, .wait = 4, .enabled = 1};
  std::vector<uint8_t> bytes = Bytes(EncodeProgramFile(steps));
  // 47 is one byte short of four 12-byte records, 48 bytes.
  for (size_t size : {size_t{0}, size_t{12}, size_t{47}}) {
    EXPECT_FALSE(DecodeProgramFile(std::span<const uint8_t>(bytes.data(), size)).has_value())
        << size << " bytes";
  }
  // Three trailing bytes after the 48 do not change the decoded steps.
  bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
  const std::optional<ProgramFileSteps> decoded = DecodeProgramFile(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, steps);
}

class ProgramFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test name, so tests and runs do not
    // share a folder. Leftovers from an earlier run with the same seed are removed first.
    folder_ =
        fs::temp_directory_path() /
        ("kv8-program-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    // A missing or unreadable file reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // Counts only the folder's direct entries, so a temporary file or a stray copy beside the target
  // shows up.
  size_t EntriesInFolder() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}));
  }

  fs::path folder_;
};

// The older 100-byte file is longer than the 48 the save writes. An overwrite in place without
// truncation would leave its tail, which the equality check below would catch.
TEST_F(ProgramFileOnDiskTest, SaveReplacesAnOlderFileWholeAndLeavesNothingBeside) {
  Write("p.prg", std::vector<uint8_t>(100, 0x55));
  ProgramFileSteps steps{};
  steps[3] = {.quota = -7, .wait = 2, .enabled = 7};
  ASSERT_TRUE(SaveProgramFile(Path("p.prg"), steps));
  EXPECT_EQ(Read("p.prg"), Bytes(EncodeProgramFile(steps)));
  EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file left behind";

  const std::optional<ProgramFileSteps> loaded = LoadProgramFile(Path("p.prg"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, steps);
}

// With a folder where the file should be, the save must fail, leave the folder's contents intact
// and add no entry beside it.
TEST_F(ProgramFileOnDiskTest, AFailedSaveLeavesWhatWasThere) {
  ProgramFileSteps steps{};
  steps[0].enabled = 1;
  // A folder in the file's place: the replacement fails and the folder stays as it was.
  fs::create_directory(folder_ / "taken.prg");
  Write("taken.prg/inside", {1, 2, 3});
  EXPECT_FALSE(SaveProgramFile(Path("taken.prg"), steps));
  EXPECT_EQ(Read("taken.prg/inside"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(EntriesInFolder(), 1u);
  // A folder that does not exist: nothing is written anywhere.
  EXPECT_FALSE(SaveProgramFile(Path("missing/p.prg"), steps));
  // A path ending in a slash names the folder itself, not a file in it.
  EXPECT_FALSE(SaveProgramFile(folder_.string() + "/", steps));
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(ProgramFileOnDiskTest, LoadRefusesMissingShortAndFolderPaths) {
  Write("short.prg", std::vector<uint8_t>(47, 0x01));
  EXPECT_FALSE(LoadProgramFile(Path("short.prg")).has_value());
  EXPECT_FALSE(LoadProgramFile(Path("missing.prg")).has_value());
  // Loading a folder path must fail rather than read anything.
  EXPECT_FALSE(LoadProgramFile(folder_.string()).has_value());
}

// The encoder writes -1 as a wait without complaint; only LoadProgramFile rejects it. A wait of 0
// is still accepted.
TEST_F(ProgramFileOnDiskTest, LoadRefusesANegativeWait) {
  ProgramFileSteps steps{};
  steps[1] = {.quota = 10, .wait = -1, .enabled = 1};
  Write("negative.prg", Bytes(EncodeProgramFile(steps)));
  EXPECT_FALSE(LoadProgramFile(Path("negative.prg")).has_value());
  steps[1].wait = 0;
  Write("zero.prg", Bytes(EncodeProgramFile(steps)));
  EXPECT_TRUE(LoadProgramFile(Path("zero.prg")).has_value());
}

// A named pipe neither blocks a load (no writer ever comes) nor is replaced by a save.
#ifndef _WIN32  // named pipes and symbolic links as Linux has them
TEST_F(ProgramFileOnDiskTest, ANamedPipeIsNeitherReadNorReplaced) {
  // A FIFO opened for reading with no writer could block, so the load must return at once without
  // reading it.
  ASSERT_EQ(mkfifo(Path("pipe.prg").c_str(), 0600), 0);
  EXPECT_FALSE(LoadProgramFile(Path("pipe.prg")).has_value());
  EXPECT_FALSE(SaveProgramFile(Path("pipe.prg"), ProgramFileSteps{}));
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe.prg"));
  EXPECT_EQ(EntriesInFolder(), 1u);
}
#endif

// Saving through a symbolic link replaces the file it names, beside that file, and keeps the
// link and the file's permissions; a link that leads nowhere is refused.
#ifndef _WIN32  // named pipes and symbolic links as Linux has them
TEST_F(ProgramFileOnDiskTest, SaveFollowsASymbolicLink) {
  fs::create_directory(folder_ / "real");
  Write("real/p.prg", std::vector<uint8_t>(48, 0x11));
  // Owner read and write only; the check after the save shows the replaced file keeps these
  // permissions.
  fs::permissions(folder_ / "real/p.prg", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(folder_ / "real/p.prg", folder_ / "link.prg");
  ProgramFileSteps steps{};
  steps[0] = {.quota = 99, .wait = 3, .enabled = 1};

  ASSERT_TRUE(SaveProgramFile(Path("link.prg"), steps));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.prg"));
  EXPECT_EQ(Read("real/p.prg"), Bytes(EncodeProgramFile(steps)));
  EXPECT_EQ(fs::status(folder_ / "real/p.prg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // The two entries are the link and the "real" folder, and "real" still holds only p.prg. The new
  // content lands beside the target, not beside the link.
  EXPECT_EQ(EntriesInFolder(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "real"), fs::directory_iterator{}), 1);

  // The link points at a file that does not exist; the save must refuse it and create nothing at
  // the link's destination.
  fs::create_symlink(folder_ / "nowhere.prg", folder_ / "dangling.prg");
  EXPECT_FALSE(SaveProgramFile(Path("dangling.prg"), steps));
  EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.prg"));
  EXPECT_FALSE(fs::exists(folder_ / "nowhere.prg"));
}
#endif

}  // namespace
}  // namespace kv8::operation
