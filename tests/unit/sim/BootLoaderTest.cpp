/*
 * Tests the simulated boot loader. Receive judges one burst as a record: a burst must be at least
 * three bytes long, its count byte must match the bytes that follow, and Receive also reports
 * whether it is the last record. A version record sets the announced version, which stays until
 * Reset. NextMinorVersion carries the low byte over into the high one.
 */
#include "sim/BootLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv8::sim {
namespace {

TEST(BootLoaderTest, JudgesEachBurstByItsCount) {
  struct Case {
    const char* name;
    std::vector<uint8_t> burst;
    bool wellFormed;
    bool last;
  };
  std::vector<uint8_t> longest = {0x53, 0x31, 255};
  // Three head bytes plus the 255 bytes the count announces give 258 bytes, the most allowed;
  // tooLong adds one more.
  longest.resize(258, 0xAA);
  std::vector<uint8_t> tooLong = longest;
  tooLong.push_back(0);
  const Case cases[] = {
      {"record", {0x53, 0x07, 0x03, 0xAA, 0xBB, 0xCC}, true, false},
      {"last record", {0x53, 0x37, 0x00}, true, true},
      {"cut short", {0x53, 0x07, 0x03, 0xAA, 0xBB}, false, false},
      {"runs past its count", {0x53, 0x07, 0x01, 0xAA, 0xBB}, false, false},
      {"last record running past its count", {0x53, 0x37, 0x00, 0x00}, false, false},
      {"longest record", longest, true, false},
      {"past 258 bytes", tooLong, false, false},
      {"head only", {0x53, 0x37}, false, false},
      {"nothing", {}, false, false},
  };
  for (const Case& c : cases) {
    // A new loader for each case, so no earlier burst changes the verdict.
    BootLoader loader;
    const BootLoader::Verdict verdict = loader.Receive(c.burst);
    EXPECT_EQ(verdict.wellFormed, c.wellFormed) << c.name;
    EXPECT_EQ(verdict.last, c.last) << c.name;
  }
}

TEST(BootLoaderTest, VersionRecordAnnouncesTheNewVersion) {
  BootLoader loader;
  EXPECT_FALSE(loader.AnnouncedVersion());
  const std::vector<uint8_t> version = {'K', 'V', 2, 0x02, 0x01};
  EXPECT_TRUE(loader.Receive(version).wellFormed);
  // The two bytes after the count form the version, high byte first: 0x02 and 0x01 give 0x0201.
  EXPECT_EQ(loader.AnnouncedVersion(), 0x0201);
  EXPECT_EQ(loader.RecordsAccepted(), 1u);
  loader.Reset();
  EXPECT_FALSE(loader.AnnouncedVersion());
}

TEST(BootLoaderTest, NextMinorVersionRollsIntoTheMajor) {
  EXPECT_EQ(NextMinorVersion(0x0105), 0x0106);
  // 0x01FF plus one: the minor byte wraps to zero and the major byte rises to 0x02.
  EXPECT_EQ(NextMinorVersion(0x01FF), 0x0200);
}

}  // namespace
}  // namespace kv8::sim
