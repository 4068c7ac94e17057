/*
 * Checks the daily event log. The tests cover CSV quoting, the row and header layout, local
 * timestamps with their offset, which file names count as dated logs, and pruning by age and by
 * total size. They also check that EventFileWriter writes rows and reports failures, and that
 * EventLog hands each recorded event to the day's file through its Now, Drive, Text and Added
 * hooks. Folder tests run in a fresh temporary folder that the fixture removes afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "diagnostics/EventFileWriter.h"
#include "diagnostics/EventFiles.h"
#include "diagnostics/EventLog.h"
#include "diagnostics/EventRecord.h"
#include "diagnostics/EventTime.h"
#include "platform/Files.h"

namespace kv8::diagnostics {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder. The event files live in an "events" subfolder, which
// is created only when a test first puts a file there.
class EventFolderTest : public ::testing::Test {
 protected:
  EventFolderTest() : folder_(platform::MakeTemporaryFolder("kv8-events-")) {}
  ~EventFolderTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path Folder() const { return fs::path(folder_) / "events"; }
  // Writes a file of the given size filled with 'x'. Pruning measures files by size, so the
  // content itself does not matter.
  void Put(const std::string& name, size_t bytes) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / name, std::ios::binary) << std::string(bytes, 'x');
  }
  // Sorts the names because directory iteration order is unspecified, and the tests compare whole
  // lists.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(Folder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string folder_;
};

// A field is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled. Non-ASCII text passes through unquoted.
TEST(EventRecordTest, FieldsAreQuotedAsRfc4180Says) {
  struct Case {
    std::string_view text;
    std::string_view field;
  } const cases[] = {
      {"Errore encoder", "Errore encoder"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"on\"", "\"say \"\"on\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"Temperatura [°C]", "Temperatura [°C]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// The eleven header columns match the row's fields in order: time, the five drive fields, then
// kind, code, text, old and new.
TEST(EventRecordTest, RowHasTheColumnsOfTheHeaderInOrder) {
  const DriveEvent event{.time = "2026-12-15T06:12:03.123+01:00",
                         .drive = {"/dev/ttyUSB0", "1", "KV8-Q1", "1", "1.5"},
                         .kind = "parameter",
                         .code = "JogSpeed",
                         .text = "Velocità di jog [rpm]",
                         .oldValue = "300",
                         .newValue = "700",
                         .textKey = {}};
  EXPECT_EQ(EventCsvRow(event),
            "2026-12-15T06:12:03.123+01:00,/dev/ttyUSB0,1,KV8-Q1,1,1.5,parameter,JogSpeed,"
            "Velocità di jog [rpm],300,700");
  EXPECT_EQ(EventCsvHeader(), "time,port,node,model,hardware,software,kind,code,text,old,new");
}

// With the offset applied, 23:30 UTC plus 60 minutes is 00:30 on the next day. The date field
// therefore moves forward as well.
TEST(EventTimeTest, LocalTimeCarriesMillisecondsAndTheOffset) {
  using namespace std::chrono;
  const sys_days day = year(2026) / December / 14;
  const auto moment = day + hours(23) + minutes(30) + seconds(5) + milliseconds(7);
  struct Case {
    minutes offset;
    std::string_view iso;
    std::string_view date;
  } const cases[] = {
      {minutes(0), "2026-12-14T23:30:05.007+00:00", "2026-12-14"},
      // The local date, not UTC's, names the day's file.
      {minutes(60), "2026-12-15T00:30:05.007+01:00", "2026-12-15"},
      {-minutes(330), "2026-12-14T18:00:05.007-05:30", "2026-12-14"},
  };
  for (const Case& c : cases) {
    const EventTime time = EventTimeAt(moment, c.offset);
    EXPECT_EQ(time.iso, c.iso);
    EXPECT_EQ(time.date, c.date);
  }
}

// Only a real calendar date followed by ".csv", with nothing before or after, yields a date. Month
// 13, the 30th of February, other extensions and prefixed names all give an empty string.
TEST(EventFileDateTest, OnlyDatedCsvNamesAreTheLogs) {
  EXPECT_EQ(EventFileDate("2026-12-15.csv"), "2026-12-15");
  for (std::string_view name : {"2026-13-01.csv", "2026-02-30.csv", "2026-12-15.txt", "notes.csv",
                                "2026-12-15.csv.tmp", "x2026-12-15.csv"}) {
    EXPECT_EQ(EventFileDate(name), "") << name;
  }
}

TEST_F(EventFolderTest, FilesOlderThanTheKeptDaysGoOldestFirst) {
  // 2026-12-15 is today: the 90 days kept reach back to 2026-09-17.
  Put("2026-09-16.csv", 10);
  Put("2026-09-17.csv", 10);
  Put("2026-12-14.csv", 10);
  Put("notes.txt", 10);
  Put("2026-13-40.csv", 10);
  // Default limits keep 90 days. The return value counts only the bytes of valid dated logs that
  // were kept: two files of 10 bytes make 20. The badly dated CSV file and the text file are
  // neither removed nor counted.
  const uintmax_t kept = PruneEventFiles(Folder(), "2026-12-15", {});
  EXPECT_EQ(Names(), (std::vector<std::string>{"2026-09-17.csv", "2026-12-14.csv", "2026-13-40.csv",
                                               "notes.txt"}));
  EXPECT_EQ(kept, 20u);
}

// The four files total 6000 bytes against a 4000 limit. The two oldest go, leaving 1000 plus 3000,
// which is exactly the limit.
TEST_F(EventFolderTest, OverTheByteLimitTheOldestGoButNeverToday) {
  Put("2026-12-12.csv", 1000);
  Put("2026-12-13.csv", 1000);
  Put("2026-12-14.csv", 1000);
  Put("2026-12-15.csv", 3000);
  const EventFileLimits limits{.keptDays = 90, .keptBytes = 4000};
  EXPECT_EQ(PruneEventFiles(Folder(), "2026-12-15", limits), 4000u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"2026-12-14.csv", "2026-12-15.csv"}));
  // Today's file alone over the limit stays: it is the one being written.
  EXPECT_EQ(PruneEventFiles(Folder(), "2026-12-15", {.keptDays = 90, .keptBytes = 100}), 3000u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"2026-12-15.csv"}));
}

// Each new day's file begins with the header, and every row ends in CR LF. Rows for a day are
// written in the order they were appended.
TEST_F(EventFolderTest, WriterStartsEachDayWithTheHeaderAndKeepsTheOrder) {
  {
    EventFileWriter writer(Folder());
    writer.Append("2026-12-14", "a,1");
    writer.Append("2026-12-14", "a,2");
    writer.Append("2026-12-15", "b,\"x,y\"");
    writer.Drain();
    EXPECT_EQ(writer.FailedFile(), "");
    // A row handed over after the writer ended its batch goes to the same file.
    writer.Append("2026-12-15", "b,2");
  }
  const std::string header(EventCsvHeader());
  EXPECT_EQ(Contents("2026-12-14.csv"), header + "\r\na,1\r\na,2\r\n");
  EXPECT_EQ(Contents("2026-12-15.csv"), header + "\r\nb,\"x,y\"\r\nb,2\r\n");
}

// Starting a new day also prunes, so a file far older than the 90 kept days is removed.
TEST_F(EventFolderTest, WriterRotationRemovesTheExpiredDayWhenANewDayBegins) {
  Put("2026-08-01.csv", 10);
  EventFileWriter writer(Folder());
  writer.Append("2026-12-15", "row");
  writer.Drain();
  EXPECT_EQ(Names(), (std::vector<std::string>{"2026-12-15.csv"}));
}

// FailedFile reports the first file that could not be written and keeps reporting it. Rows for
// later days are still written.
TEST_F(EventFolderTest, AFileThatCannotBeWrittenIsToldAndTheWriterGoesOn) {
  // Today's name taken by a folder, the next day's free.
  fs::create_directories(Folder() / "2026-12-15.csv");
  EventFileWriter writer(Folder());
  writer.Append("2026-12-15", "lost");
  writer.Append("2026-12-15", "lost too");
  writer.Drain();
  EXPECT_EQ(writer.FailedFile(), (Folder() / "2026-12-15.csv").string());
  writer.Append("2026-12-16", "kept");
  writer.Drain();
  EXPECT_EQ(Contents("2026-12-16.csv"), std::string(EventCsvHeader()) + "\r\nkept\r\n");
  // The first failure is the one told.
  EXPECT_EQ(writer.FailedFile(), (Folder() / "2026-12-15.csv").string());
}

// Creating the folder fails because a plain file holds its name. The event is still kept in
// memory, with its text key as the text.
TEST_F(EventFolderTest, AFolderThatCannotBeMadeIsAFailedWrite) {
  fs::create_directories(Folder().parent_path());
  std::ofstream(Folder()) << "a file where the folder should be";
  EventLog log(Folder().string());
  log.Record("link", "lost", "link.lost");
  log.Drain();
  EXPECT_NE(log.FailedFile(), "");
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events().front().text, "link.lost");
}

// The hooks fix the clock, the drive identity and the text lookup. Nine o'clock UTC at a 60-minute
// offset becomes 10:00+01:00. Empty old and new values leave the row ending in ",,".
TEST_F(EventFolderTest, LogHandsEachEventToTheDaysFileAsItHappens) {
  EventLog log(Folder().string());
  log.Now = [] {
    using namespace std::chrono;
    return EventTimeAt(sys_days(year(2026) / December / 15) + hours(9), minutes(60));
  };
  log.Drive = [] { return EventDrive{"SIM", "1", "KV8-Q1-300-AA-T2-N", "1", "1.5"}; };
  log.Text = [](std::string_view key) { return key == "link.lost" ? "Link lost" : "?"; };
  int added = 0;
  log.Added = [&added] { ++added; };
  log.Record("link", "lost", "link.lost");
  log.Drain();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(Contents("2026-12-15.csv"),
            std::string(EventCsvHeader()) +
                "\r\n2026-12-15T10:00:00.000+01:00,SIM,1,KV8-Q1-300-AA-T2-N,1,1.5,link,lost,"
                "Link lost,,\r\n");
}

}  // namespace
}  // namespace kv8::diagnostics
