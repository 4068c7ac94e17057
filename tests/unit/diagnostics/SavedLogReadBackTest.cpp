/*
 * Checks a saved session through real files. Saving starts over an existing file, three request
 * and echo pairs pass, saving stops, and the file is read back line by line. The file must hold
 * only stamped Tx and Rx lines, each pair followed by an empty line, with every line ending in CR
 * LF.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include "MonitorFixture.h"

namespace kv8::diagnostics {
namespace {

// A session saved through the standard library's files and read back as another person's script
// would: line by line, each line ending in CR LF.
class SavedLogReadBackTest : public MonitorFixture {
 protected:
  // Removes the file so temporary files do not pile up across runs.
  ~SavedLogReadBackTest() override { std::filesystem::remove(path); }

  // The run's random seed goes into the name, which keeps files from different runs apart.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kv8-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
};

// The stale content below must not survive once saving starts.
TEST_F(SavedLogReadBackTest, PairsOfStampedLinesSeparatedByEmptyLines) {
  {
    std::ofstream existing(path);
    existing << "old content that must go\n";
  }
  ChooseFile(path.string());
  Click("Form2.SpeedButton22");
  constexpr int kPairs = 3;
  for (int i = 0; i < kPairs; ++i)
    PassWriteAndEcho();
  Click("Form2.SpeedButton22");

  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  // getline splits on LF only, so each line should keep its CR, which is checked and then removed.
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "line " << lines.size() << " does not end in CR LF";
    line.pop_back();
    lines.push_back(line);
  }
  // Each pair gives three lines: the request, the reply and an empty separator line.
  ASSERT_EQ(lines.size(), 3u * kPairs);
  const std::regex stamped(R"(\d\d:\d\d\.\d\d (Tx|Rx): (0x[0-9A-F]{2} ){8})");
  for (size_t i = 0; i < lines.size(); i += 3) {
    EXPECT_TRUE(std::regex_match(lines[i], stamped)) << lines[i];
    // The stamp "MM:SS.hh " is 9 characters long, so the direction prefix starts at index 9.
    EXPECT_EQ(lines[i].substr(9, 4), "Tx: ");
    EXPECT_TRUE(std::regex_match(lines[i + 1], stamped)) << lines[i + 1];
    EXPECT_EQ(lines[i + 1].substr(9, 4), "Rx: ");
    EXPECT_EQ(lines[i + 2], "");
  }
}

}  // namespace
}  // namespace kv8::diagnostics
