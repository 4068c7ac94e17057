// kv8ctl backup, diff and restore as processes against kv8-sim as a process, the drive's frames
// logged (--log) so that a test can tell what reached the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "integration/Kv8ctlProcess.h"

namespace kv8 {
namespace {

namespace fs = std::filesystem;
using kv8::testing::ProcessResult;

// Reads the whole file as bytes. A file that does not open gives the empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& path, const std::string& text) {
  // Replaces the file's content with the text as given, adding no newline.
  std::ofstream(path, std::ios::binary) << text;
}

// The file with the line of `key` given another value (the comment goes with it).
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  // Searching for "\n" + key + " = " matches a whole key at the start of a line, so JogSpeed
  // cannot match a longer key ending in it. A key on the very first line is never found.
  const size_t at = text.find("\n" + key + " = ");
  // A key missing from the text throws, so a wrong key name fails the test instead of leaving the
  // file unchanged.
  if (at == std::string::npos) throw std::invalid_argument(key);
  const size_t end = text.find('\n', at + 1);
  // Example: "\nJogSpeed = 300 ...\n" becomes "\nJogSpeed = 5000\n". On a last line without a
  // newline, end is npos and the replace runs to the end of the text.
  return text.replace(at + 1, end - at - 1, key + " = " + value);
}

// Every line but `saved`'s.
std::string WithoutSaved(const std::string& text) {
  std::string kept;
  size_t from = 0;
  while (from < text.size()) {
    // std::min turns npos into the size, so a last line without a newline is still taken and gains
    // one in the result.
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    // Only lines that start exactly with "saved = " are dropped, so two backups that differ only
    // there compare equal.
    if (!line.starts_with("saved = ")) kept += line + "\n";
    from = end + 1;
  }
  return kept;
}

class Kv8ctlBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("kv8ctl-backup-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    sim_.reset();
    fs::remove_all(folder_);
  }

  // Runs kv8-sim through the shell so its standard error, where the frames logged by --log appear,
  // lands in sim.log. exec makes the child the simulator itself.
  void StartDrive(const std::vector<std::string>& options = {}) {
    std::string command = "exec " + kv8::testing::Quoted(KV8_SIM_PATH) + " --log --link " +
                          kv8::testing::Quoted(Path("drive"));
    for (const std::string& option : options)
      command += " " + kv8::testing::Quoted(option);
    command += " 2>" + kv8::testing::Quoted(Path("sim.log"));
    sim_ = std::make_unique<sim::testing::ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", command}, std::vector<std::string>{});
    const auto port = sim_->ReadLine(10000);
    ASSERT_TRUE(port) << "kv8-sim printed no port";
    port_ = *port;
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  ProcessResult Ctl(std::vector<std::string> arguments) const {
    // Every command goes to the port the simulator printed. No node is given.
    arguments.insert(arguments.begin(), {"--port", port_});
    return kv8::testing::RunKv8ctl(arguments);
  }

  // A holding register as kv8ctl reads it.
  std::string Holding(int reg) const {
    // Turns "holding 13 = 700 (0x02BC)" into "700": the text between " = " and the next space.
    // Output without " = " gives "?".
    const ProcessResult run = Ctl({"read-holding", std::to_string(reg), "1"});
    const size_t equals = run.out.find(" = ");
    const size_t space = run.out.find(' ', equals + 3);
    return equals == std::string::npos ? "?" : run.out.substr(equals + 3, space - equals - 3);
  }

  // The frames the drive received since it started.
  std::vector<std::string> Received() const {
    // Reads the whole log anew on each call and keeps the text after " rx " on each line, one hex
    // frame per entry, in the order received.
    std::vector<std::string> frames;
    std::istringstream log(ReadText(Path("sim.log")));
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find(" rx ");
      if (at != std::string::npos) frames.push_back(line.substr(at + 4));
    }
    return frames;
  }

  std::string Backup(const std::string& name) {
    const ProcessResult run = Ctl({"backup", Path(name)});
    // This is an EXPECT, so a failed backup still returns whatever the file holds, possibly empty
    // text.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadText(Path(name));
  }

  fs::path folder_;
  std::unique_ptr<sim::testing::ChildProcess> sim_;
  std::string port_;
};

TEST_F(Kv8ctlBackupTest, BackupChangeDiffRestoreAndBackupAgain) {
  StartDrive();
  const std::string first = Backup("first.toml");
  EXPECT_NE(first.find("\nJogSpeed = 300 "), std::string::npos) << first;

  // Register 13 is JogSpeed and the long at 9 is SoftLimitDeltaPos, as the diff below names them.
  ASSERT_EQ(Ctl({"write", "13", "700"}).exitCode, 0);
  ASSERT_EQ(Ctl({"write-long", "9", "600000"}).exitCode, 0);

  const ProcessResult diff = Ctl({"diff", Path("first.toml")});
  // diff exits 3 when drive and file differ, and 0 when they match.
  EXPECT_EQ(diff.exitCode, 3) << diff.err;
  EXPECT_EQ(diff.out,
            "SoftLimitDeltaPos: drive 600000, file 1000000\n"
            "JogSpeed: drive 700, file 300\n");

  const ProcessResult restore = Ctl({"restore", Path("first.toml")});
  EXPECT_EQ(restore.exitCode, 0) << restore.err;
  // The delta after everything else: its limits follow DistancePerRev.
  EXPECT_EQ(restore.out,
            "JogSpeed = 300: written\n"
            "SoftLimitDeltaPos = 1000000: written\n");

  const ProcessResult clean = Ctl({"diff", Path("first.toml")});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_EQ(clean.out, "");

  // A new backup after the restore must match the first in every line but saved.
  EXPECT_EQ(WithoutSaved(Backup("second.toml")), WithoutSaved(first));
}

// The drive keeps a value outside its range but flags it: reported as refused, the rest written,
// and nothing stored to flash.
TEST_F(Kv8ctlBackupTest, AValueTheDriveRefusesIsReportedAndTheRestWritten) {
  StartDrive();
  const std::string first = Backup("first.toml");
  // Three changes at once: JogSpeed beyond its limits, WorkSpeed and PositionKp within them.
  WriteText(Path("changed.toml"),
            WithValue(WithValue(WithValue(first, "JogSpeed", "5000"), "WorkSpeed", "1200"),
                      "PositionKp", "200"));

  // Outside the limits the compare shows: written only with --force.
  const ProcessResult unforced = Ctl({"restore", Path("changed.toml")});
  EXPECT_EQ(unforced.exitCode, 3) << unforced.err;
  EXPECT_EQ(unforced.out,
            "PositionKp = 200: written\n"
            "JogSpeed = 5000: skipped: outside 1 to 3000 (--force writes it)\n"
            "WorkSpeed = 1200: written\n");
  // Register 13, JogSpeed, still holds 300: the skipped value never went out.
  EXPECT_EQ(Holding(13), "300");

  const ProcessResult forced = Ctl({"restore", Path("changed.toml"), "--force", "--store"});
  EXPECT_EQ(forced.exitCode, 3) << forced.err;
  // The other two values already match after the first restore, so only JogSpeed is listed. The
  // drive keeps it but flags it, which counts as refused.
  EXPECT_EQ(forced.out, "JogSpeed = 5000: refused by the drive (flagged as out of range)\n");
  EXPECT_NE(forced.err.find("not stored to flash"), std::string::npos) << forced.err;
  // 01 06 00 2A would be a function 06 write from node 1 to register 42. None may appear, since
  // nothing was stored.
  for (const std::string& frame : Received())
    EXPECT_FALSE(frame.starts_with("01 06 00 2A")) << "a control word went out: " << frame;
  EXPECT_EQ(Holding(14), "1200");
  EXPECT_EQ(Holding(5), "200");
}

// None of these is ever used; the port is not even opened, so the drive hears nothing.
TEST_F(Kv8ctlBackupTest, ABadFileExitsTwoWithNothingOnTheLine) {
  StartDrive();
  const std::string good = Backup("good.toml");
  const size_t framesAfterBackup = Received().size();
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // Each case gives the bad text and the words standard error must carry. The binary text gives
  // its length, 14, because it holds a \0: 11 characters of "format = 1\n", then three raw bytes.
  const Case kCases[] = {
      {"empty", "", "key \"format\" is missing"},
      {"not TOML", "format = 1\n[drive\n", "not valid TOML"},
      {"truncated", good.substr(0, good.size() / 2), "is missing"},
      {"binary", std::string("format = 1\n\0\x01\x02", 14), "not a text file"},
      {"later format", WithValue(good, "format", "2"), "format 2"},
      {"unknown key", good + "Brake = 1\n", "unknown key \"Brake\""},
      {"duplicate key", good + "JogSpeed = 300\n", "given twice"},
      {"not an integer", WithValue(good, "JogSpeed", "\"fast\""), "must be a whole number"},
      {"beyond its register", WithValue(good, "JogSpeed", "70000"), "does not fit its register"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteText(Path("bad.toml"), c.text);
    // --force overrides another drive, never a bad file.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"diff", Path("bad.toml")},
          std::vector<std::string>{"restore", Path("bad.toml"), "--force", "--store"}}) {
      const ProcessResult run = Ctl(command);
      // Both diff and a forced restore with --store must exit 2, with nothing on standard output.
      EXPECT_EQ(run.exitCode, 2) << command[0] << ": " << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
  }
  // A directory named like a TOML file exists, but it cannot be opened as one.
  fs::create_directory(Path("folder.toml"));
  for (const std::string& path : {Path("missing.toml"), Path("folder.toml")}) {
    const ProcessResult run = Ctl({"restore", path});
    EXPECT_EQ(run.exitCode, 2) << path;
    EXPECT_NE(run.err.find("does not open"), std::string::npos) << run.err;
  }
  // Not one frame since the backup: no bad file reached the line.
  EXPECT_EQ(Received().size(), framesAfterBackup);
}

// Another model or variant is refused like a bad file unless forced, after the drive was read
// and before anything is written; another software version only warns.
TEST_F(Kv8ctlBackupTest, AnotherModelIsRefusedWithoutForce) {
  StartDrive({"--model", "17"});
  const std::string own = Backup("own.toml");
  // The file claims model 16, variant 0, while the drive runs model 17. The file also changes
  // JogSpeed, so any write would show.
  WriteText(Path("other.toml"),
            WithValue(WithValue(WithValue(own, "model", "16"), "variant", "0"), "JogSpeed", "900"));

  const size_t framesBefore = Received().size();
  const ProcessResult refused = Ctl({"restore", Path("other.toml")});
  EXPECT_EQ(refused.exitCode, 2) << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("another drive model or variant; --force writes it"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("Model: drive 17, file 16"), std::string::npos) << refused.err;
  // Reads after framesBefore are allowed. Function 06 writes from node 1 are what must be missing.
  for (size_t i = framesBefore; i < Received().size(); ++i)
    EXPECT_FALSE(Received()[i].starts_with("01 06")) << Received()[i];
  EXPECT_EQ(Holding(13), "300");

  const ProcessResult forced = Ctl({"restore", Path("other.toml"), "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(forced.out, "JogSpeed = 900: written\n");
  EXPECT_NE(forced.err.find("warning"), std::string::npos) << forced.err;
  EXPECT_EQ(Holding(13), "900");

  WriteText(Path("software.toml"),
            WithValue(WithValue(own, "software", "\"1.4\""), "JogSpeed", "950"));
  const ProcessResult warned = Ctl({"restore", Path("software.toml")});
  EXPECT_EQ(warned.exitCode, 0) << warned.err;
  EXPECT_NE(warned.err.find("warning: the file is of another software version"), std::string::npos)
      << warned.err;
  EXPECT_EQ(Holding(13), "950");
}

// A variant that ignores the store without PC control gets it for the pulse and loses it again;
// a mode word with PC control already on stays as it was.
TEST_F(Kv8ctlBackupTest, StoreTakesPcControlForThePulseAndGivesItBack) {
  // --state keeps the drive's flash in flash.txt, one "register value" line each, as the finds
  // below read it.
  StartDrive({"--model", "17", "--state", Path("flash.txt")});
  const std::string first = Backup("first.toml");
  // WorkSpeed, register 14, is moved away from the backup's 1000, so the restore has something to
  // write.
  ASSERT_EQ(Ctl({"write", "14", "1500"}).exitCode, 0);

  const ProcessResult stored = Ctl({"restore", Path("first.toml"), "--store"});
  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out, "WorkSpeed = 1000: written\nstored to flash\n");
  EXPECT_NE(ReadText(Path("flash.txt")).find("\n14 1000\n"), std::string::npos);
  // Register 41 is back at 0 after the store: the PC control taken for the pulse was given back.
  EXPECT_EQ(Holding(41), "0");

  // Mode word 2 has PC control already on. After the store it must still read 2.
  ASSERT_EQ(Ctl({"write", "41", "2"}).exitCode, 0);
  ASSERT_EQ(Ctl({"write", "14", "1600"}).exitCode, 0);
  WriteText(Path("second.toml"), WithValue(first, "WorkSpeed", "1700"));
  const ProcessResult again = Ctl({"restore", Path("second.toml"), "--store"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(ReadText(Path("flash.txt")).find("\n14 1700\n"), std::string::npos);
  EXPECT_EQ(Holding(41), "2");
}

}  // namespace
}  // namespace kv8
