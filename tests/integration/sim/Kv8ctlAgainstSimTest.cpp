// kv8ctl scan, watch and flash, and a run on the fast link, as processes against kv8-sim as a
// process: a line of several simulated drives, as a shell script on the bench would drive it.
// Timeouts are generous bounds only; nothing here passes or fails on speed.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExternalTools.h"
#include "integration/Kv8ctlProcess.h"
#include "platform/PseudoTerminalMaster.h"

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;
using kv8::testing::ProcessResult;
using kv8::testing::RunKv8ctl;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream stream(row);
  for (std::string field; std::getline(stream, field, ',');)
    fields.push_back(field);
  return fields;
}

// Image records: two type bytes, a count n, n bytes.
void AddRecord(std::vector<uint8_t>& image, char type, std::vector<uint8_t> data,
               char family = 'S') {
  image.push_back(static_cast<uint8_t>(family));
  image.push_back(static_cast<uint8_t>(type));
  // The count is a single byte, so data must stay at 255 bytes or fewer. The family byte defaults
  // to 'S'; the version records pass 'K'.
  image.push_back(static_cast<uint8_t>(data.size()));
  image.insert(image.end(), data.begin(), data.end());
}

// Each test gets its own runtime folder and at most one kv8-sim child. TearDown drops both.
class Kv8ctlAgainstSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps runs that overlap, or folders left behind, from being shared.
    runtime_ =
        fs::temp_directory_path() / ("kv8ctl-sim-run-" + std::to_string(std::random_device{}()));
    fs::create_directories(runtime_);
  }
  void TearDown() override {
    // The simulator is released before the folder it was given as XDG_RUNTIME_DIR is removed.
    sim_.reset();
    fs::remove_all(runtime_);
  }

  // Starts kv8-sim and gives the port it prints.
  std::string StartSim(std::vector<std::string> options) {
    // The simulator's path goes first as the program to run, so callers pass only its arguments.
    options.insert(options.begin(), KV8_SIM_PATH);
    sim_ = std::make_unique<testing::ChildProcess>(
        options, std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
    // The first line kv8-sim prints is taken as the port. If no line comes within the bound, the
    // empty string makes each test's ASSERT_FALSE(port.empty()) stop it.
    return sim_->ReadLine(10'000).value_or("");
  }

  // Writes the bytes as given, with no text conversion, into the runtime folder and returns the
  // full path.
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = runtime_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  fs::path runtime_;
  std::unique_ptr<testing::ChildProcess> sim_;
};

// The fast link for a whole run: the status block, a write and its read-back, each a reply taken
// when complete; with --trace the frames are shown as without it.
TEST_F(Kv8ctlAgainstSimTest, FastLinkReadsTheStatusBlockAndWritesWhatReadsBack) {
  const std::string port = StartSim({"--node", "4"});
  ASSERT_FALSE(port.empty());
  // The common prefix: every command goes to node 4 over the fast link. The lambda puts it in
  // front of each command.
  const std::vector<std::string> line = {"--port", port, "--node", "4", "--fast"};
  auto ctl = [&line](std::vector<std::string> command) {
    command.insert(command.begin(), line.begin(), line.end());
    return RunKv8ctl(command);
  };

  const ProcessResult state = ctl({"state"});
  ASSERT_EQ(state.exitCode, 0) << state.err;
  // The output must reach input 15 of the status block, and the printed result word must be zero.
  EXPECT_NE(state.out.find("input 15 = "), std::string::npos) << state.out;
  EXPECT_NE(state.out.find("\nresult 0x00000000\n"), std::string::npos) << state.out;

  ASSERT_EQ(ctl({"write", "13", "700"}).exitCode, 0);
  const ProcessResult readBack = ctl({"read-holding", "13", "1"});
  EXPECT_EQ(readBack.exitCode, 0) << readBack.err;
  EXPECT_EQ(readBack.out, "holding 13 = 700 (0x02BC)\nresult 0x00000000\n");

  // --trace comes after the common prefix and before the command. Its frames go to standard error.
  const ProcessResult traced = ctl({"--trace", "write", "13", "650"});
  EXPECT_EQ(traced.exitCode, 0) << traced.err;
  // The request carries node 4, function 06, register 0x000D (13) and value 0x028A (650). A
  // function 06 reply repeats the request, so the same bytes must show as RX after TX.
  const size_t request = traced.err.find("TX  04 06 00 0D 02 8A");
  const size_t echo = traced.err.find("RX  04 06 00 0D 02 8A");
  EXPECT_NE(request, std::string::npos) << traced.err;
  EXPECT_NE(echo, std::string::npos) << traced.err;
  EXPECT_LT(request, echo) << traced.err;
  // The read-back proves that the traced write stored the same value an untraced one would.
  EXPECT_EQ(ctl({"read-holding", "13", "1"}).out, "holding 13 = 650 (0x028A)\nresult 0x00000000\n");
}

TEST_F(Kv8ctlAgainstSimTest, ScanFindsExactlyTheDrivesOnTheLine) {
  // --model and --sw follow --node 5, and the expectations below show them applied to node 5 only.
  // Node 3 keeps model 16 and software 1.5.
  const std::string port = StartSim({"--node", "3", "--node", "5", "--model", "17", "--sw", "2.1"});
  ASSERT_FALSE(port.empty());
  const ProcessResult run = RunKv8ctl({"--port", port, "scan", "--nodes", "1-8", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Exactly three lines: one per drive found and the end event. The six empty nodes print nothing
  // in JSON.
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0],
            "{\"event\":\"node\",\"port\":\"" + port +
                "\",\"baud\":9600,\"line\":\"9600 8E1\",\"node\":3,\"status\":\"found\","
                "\"modelCode\":16,\"model\":\"KV8-Q1-300-AA-T2-N\",\"variant\":0,\"hardware\":1,"
                "\"software\":\"1.5\"}");
  // Only a fragment is checked for node 5, so the fields before it are left free.
  EXPECT_NE(lines[1].find("\"node\":5,\"status\":\"found\",\"modelCode\":17,"
                          "\"model\":\"KV8-Q1-300-DD-T2-N\",\"variant\":1,\"hardware\":1,"
                          "\"software\":\"2.1\""),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(lines[2], "{\"event\":\"end\",\"found\":2,\"flagged\":0}");

  // The same in words; a range without a drive finds none and says so.
  const ProcessResult text = RunKv8ctl({"--port", port, "scan", "--nodes", "3-5"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out,
            "node 3 at 9600 8E1: KV8-Q1-300-AA-T2-N (model 16, variant 0), hardware 1, software "
            "1.5\n"
            "node 5 at 9600 8E1: KV8-Q1-300-DD-T2-N (model 17, variant 1), hardware 1, software "
            "2.1\n"
            "found 2 drive(s)\n");
  // Nodes 6 and 7 hold no drive: the count is still printed, but the exit code is 1.
  const ProcessResult none = RunKv8ctl({"--port", port, "scan", "--nodes", "6-7"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "found 0 drive(s)\n");
}

TEST_F(Kv8ctlAgainstSimTest, ScanFlagsTwoDrivesOnOneAddress) {
  // With --collide 5, node 5 must come back garbled. It is counted as flagged, apart from the
  // found drives, and the scan still exits 0.
  const std::string port = StartSim({"--node", "3", "--node", "5", "--collide", "5"});
  ASSERT_FALSE(port.empty());
  const ProcessResult run = RunKv8ctl({"--port", port, "scan", "--nodes", "2-6", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_NE(lines[0].find("\"node\":3,\"status\":\"found\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"node\":5,\"status\":\"garbled\""), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "{\"event\":\"end\",\"found\":1,\"flagged\":1}");
}

TEST_F(Kv8ctlAgainstSimTest, WatchWritesAReadableCsvAndEndsCleanlyOnCtrlC) {
  const std::string port = StartSim({"--node", "4"});
  ASSERT_FALSE(port.empty());
  const std::string csv = (runtime_ / "watch.csv").string();
  // watch runs as a child, so the test can read its output while it runs and later send it SIGINT.
  testing::ChildProcess watch({KV8CTL_PATH, "--port", port, "--node", "4", "watch", "--interval",
                               "100", "--csv", csv, "--json"},
                              {});
  // Standard output carries the same samples, one JSON object a line.
  for (int i = 0; i < 2; ++i) {
    const std::optional<std::string> line = watch.ReadLine(60'000);
    ASSERT_TRUE(line);
    // rfind with position 0 matches only at the start, so this checks that the line begins with
    // the sample prefix.
    EXPECT_EQ(line->rfind("{\"event\":\"sample\",\"time\":\"", 0), 0u) << *line;
    EXPECT_NE(line->find("\"statusWord\":"), std::string::npos) << *line;
    EXPECT_NE(line->find("\"motorTemperature\":"), std::string::npos) << *line;
    EXPECT_EQ(line->back(), '}') << *line;
  }
  // A header and three samples, however slow the machine.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Reads the whole CSV anew on each call, so it counts what watch has written so far.
  auto rows = [&csv] {
    std::ifstream file(csv);
    std::string all((std::istreambuf_iterator<char>(file)), {});
    return Lines(all);
  };
  while (rows().size() < 4 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(watch.Signal(SIGINT));
  // SIGINT stands for Ctrl-C. watch must end on it with exit code 0, not with a signal's code.
  EXPECT_EQ(watch.Wait(20'000), 0);

  // Read again after the exit, so rows written just before the stop are checked too.
  const std::vector<std::string> lines = rows();
  ASSERT_GE(lines.size(), 4u);
  const std::vector<std::string> header = Fields(lines[0]);
  // At least six columns: time, seconds, status_word, two columns not checked here, then measured
  // values from index 5 on.
  ASSERT_GE(header.size(), 6u);
  EXPECT_EQ(header[0], "time");
  EXPECT_EQ(header[1], "seconds");
  EXPECT_EQ(header[2], "status_word");
  EXPECT_EQ(header[5], "Position [imp]");
  EXPECT_NE(std::find(header.begin(), header.end(), "MotorVoltage [V]"), header.end());
  double lastSeconds = -1;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> row = Fields(lines[i]);
    // Every row must have as many fields as the header, so a value that holds a comma would fail
    // here.
    ASSERT_EQ(row.size(), header.size()) << lines[i];
    // 24 characters fit an ISO 8601 UTC time with milliseconds and a trailing Z.
    EXPECT_EQ(row[0].size(), 24u) << row[0];  // 2026-12-14T21:08:19.123Z
    EXPECT_EQ(row[0].back(), 'Z');
    const double seconds = std::stod(row[1]);
    // Seconds must rise strictly. lastSeconds starts at -1, so a first row at 0 passes.
    EXPECT_GT(seconds, lastSeconds);
    lastSeconds = seconds;
    EXPECT_EQ(row[2].substr(0, 2), "0x");
    // Each measured field must parse as a number. std::stod throws on text with no leading number.
    for (size_t k = 5; k < row.size(); ++k)
      EXPECT_NO_THROW((void)std::stod(row[k])) << header[k] << " = " << row[k];
  }
}

// A CSV that cannot be written is said at once, with the system's reason, and ends the watch.
TEST_F(Kv8ctlAgainstSimTest, WatchOnAFullDiskEndsAtOnceWithTheReason) {
  const std::string port = StartSim({"--node", "4"});
  ASSERT_FALSE(port.empty());
  // /dev/full opens but fails every write with ENOSPC, whose system text is "No space left on
  // device".
  const ProcessResult run = RunKv8ctl({"--port", port, "--node", "4", "watch", "--interval", "100",
                                       "--csv", "/dev/full", "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("kv8ctl: writing /dev/full failed: No space left on device"),
            std::string::npos)
      << run.err;
  // Samples may come before the error, so only the last line is checked: an error event carrying
  // exit code 1.
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("{\"event\":\"error\",", 0), 0u) << run.out;
  EXPECT_NE(lines.back().find("\"exitCode\":1,"), std::string::npos) << run.out;
}

// Ctrl-C in the middle of an upload: no record is cut, and the person learns where it stopped
// and how to go on, which works.
TEST_F(Kv8ctlAgainstSimTest, CtrlCDuringFlashStopsBetweenRecords) {
  const std::string port = StartSim({"--node", "7", "--sw", "1.5"});
  ASSERT_FALSE(port.empty());
  std::vector<uint8_t> image;
  // A version record, 30 data records of 16 bytes each filled with their index, and an end record:
  // 32 records, enough to stop one in the middle.
  AddRecord(image, 'V', {2, 0}, 'K');
  for (int i = 0; i < 30; ++i)
    AddRecord(image, '1', std::vector<uint8_t>(16, static_cast<uint8_t>(i)));
  AddRecord(image, '7', {});
  const std::string file = WriteFile("long.bin", image);
  const std::string errFile = (runtime_ / "flash.err").string();
  // The shell sends kv8ctl's standard error to errFile and then execs it, so SIGINT sent to the
  // child reaches kv8ctl itself. The arguments after the -c script become $0 to $3.
  testing::ChildProcess flash(
      {"/bin/sh", "-c",
       std::string("exec \"$0\" --port \"$1\" --node 7 flash \"$2\" --yes --json 2>\"$3\""),
       KV8CTL_PATH, port, file, errFile},
      {});
  // Some records have gone when the signal comes.
  for (int i = 0; i < 4; ++i) {
    const std::optional<std::string> line = flash.ReadLine(60'000);
    ASSERT_TRUE(line);
  }
  ASSERT_TRUE(flash.Signal(SIGINT));
  std::string last;
  // Drains standard output until it closes or a read times out, keeping only the last line.
  while (const std::optional<std::string> line = flash.ReadLine(60'000))
    last = *line;
  // 130 is 128 plus SIGINT's number 2, the usual exit code after Ctrl-C.
  EXPECT_EQ(flash.Wait(20'000), 130);
  EXPECT_EQ(last.rfind("{\"event\":\"error\",", 0), 0u) << last;
  EXPECT_NE(last.find("\"exitCode\":130,"), std::string::npos) << last;
  std::ifstream errStream(errFile);
  const std::string err((std::istreambuf_iterator<char>(errStream)), {});
  // Inside a record the person hears first what is being finished; between two records the
  // stop itself comes at once.
  const size_t stopped = err.find("kv8ctl: stopped before record ");
  EXPECT_NE(stopped, std::string::npos) << err;
  const size_t finishing = err.find("kv8ctl: finishing record ");
  // The "finishing record" line is absent when the stop falls between records. If it is present,
  // it must come before the stop.
  EXPECT_TRUE(finishing == std::string::npos || finishing < stopped) << err;
  EXPECT_NE(err.find("flash again with --boot-loader"), std::string::npos) << err;

  // The resumed upload with --boot-loader must complete and report the new version 2.0.
  const ProcessResult rest =
      RunKv8ctl({"--port", port, "--node", "7", "flash", file, "--yes", "--boot-loader"});
  EXPECT_EQ(rest.exitCode, 0) << rest.err;
  EXPECT_NE(rest.out.find("-> 2.0\n"), std::string::npos) << rest.out;
}

TEST_F(Kv8ctlAgainstSimTest, FlashEndsWithTheVersionReadBack) {
  const std::string port = StartSim({"--node", "7", "--sw", "1.5"});
  ASSERT_FALSE(port.empty());
  std::vector<uint8_t> image;
  AddRecord(image, 'V', {2, 0}, 'K');  // the version the image installs: 2.0
  AddRecord(image, '1', std::vector<uint8_t>(200, 0xA5));
  AddRecord(image, '1', std::vector<uint8_t>(17, 0x5A));
  AddRecord(image, '7', {});
  const std::string file = WriteFile("new.bin", image);

  const ProcessResult run =
      RunKv8ctl({"--port", port, "--node", "7", "flash", file, "--yes", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // Every event says where: one script may flash a whole line.
  const std::string where = "\"port\":\"" + port + "\",\"node\":7,";
  // bytes is the whole image: 5 for the version record, 203 and 20 for the data records and 3 for
  // the end record, 231 in all.
  EXPECT_EQ(lines.front(), "{\"event\":\"image\"," + where + "\"file\":\"" + file +
                               "\",\"records\":4,\"bytes\":" + std::to_string(image.size()) + "}");
  EXPECT_NE(run.out.find("\"event\":\"identity\"," + where + "\"when\":\"before\""),
            std::string::npos);
  // records counts all four, the version and end records included, so the last progress event is
  // record 4 of 4.
  EXPECT_NE(run.out.find("{\"event\":\"progress\"," + where +
                         "\"record\":4,\"records\":4,\"percent\":100}"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(lines.back(), "{\"event\":\"done\"," + where +
                              "\"before\":\"1.5\",\"after\":\"2.0\",\"changed\":true}");

  // The same image again: legitimate, a warning only.
  const ProcessResult again = RunKv8ctl({"--port", port, "--node", "7", "flash", file, "--yes"});
  // The repeated flash still exits 0 and reports 2.0 -> 2.0. Standard error carries the warning.
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("software version 2.0 -> 2.0\n"), std::string::npos) << again.out;
  EXPECT_NE(again.err.find("warning"), std::string::npos) << again.err;
}

// A peer that never answers and keeps everything the tool wrote.
class SilentLine {
 public:
  // If the pseudo-terminal does not open, pty_ is null: Port gives the empty string and Received
  // gives nothing.
  SilentLine() : pty_(platform::PseudoTerminalMaster::Open()) {}
  std::string Port() const { return pty_ ? pty_->SlavePath() : ""; }
  // Keeps reading in 100 ms steps until a read adds nothing, so each call drains what the tool
  // wrote since the previous call.
  std::vector<uint8_t> Received() {
    std::vector<uint8_t> bytes;
    while (pty_ && pty_->Read(bytes, platform::Milliseconds(100)) && !bytes.empty()) {
      const size_t before = bytes.size();
      pty_->Read(bytes, platform::Milliseconds(100));
      if (bytes.size() == before) break;
    }
    return bytes;
  }

 private:
  std::unique_ptr<platform::PseudoTerminalMaster> pty_;
};

TEST_F(Kv8ctlAgainstSimTest, ABadImageExitsTwoWithNothingSent) {
  std::vector<uint8_t> noLast;
  // No end record '7': the image stops after one data record.
  AddRecord(noLast, '1', {1, 2, 3});
  std::vector<uint8_t> pastEnd;
  AddRecord(pastEnd, '1', {1, 2, 3});
  // Byte 2 is the count. Set to 9 while only 3 data bytes follow, the record runs past the end of
  // the file.
  pastEnd[2] = 9;
  // Five bad inputs: an empty file, one without an end record, one running past its end, a missing
  // file and a directory.
  const std::vector<std::string> files = {
      WriteFile("empty.bin", {}), WriteFile("nolast.bin", noLast),
      WriteFile("pastend.bin", pastEnd), (runtime_ / "missing.bin").string(), runtime_.string()};
  SilentLine line;
  ASSERT_FALSE(line.Port().empty());
  for (const std::string& file : files) {
    const ProcessResult run = RunKv8ctl({"--port", line.Port(), "flash", file, "--yes"});
    EXPECT_EQ(run.exitCode, 2) << file;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    // Received drains after every run, so each file is checked for silence on its own.
    EXPECT_TRUE(line.Received().empty()) << file;
  }
}

TEST_F(Kv8ctlAgainstSimTest, ASilentNodeExitsOneWithNothingButTheIdentityRead) {
  std::vector<uint8_t> image;
  // An image of only an end record passes the file checks, so the run goes on to the drive.
  AddRecord(image, '7', {});
  const std::string file = WriteFile("ok.bin", image);
  SilentLine line;
  ASSERT_FALSE(line.Port().empty());
  // No --node is given. The frame checked below shows node 1 being asked.
  const ProcessResult run = RunKv8ctl({"--port", line.Port(), "flash", file, "--yes"});
  // Exit 1 is for a drive that does not answer, against 2 for a bad image or bad usage.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("nothing was sent"), std::string::npos) << run.err;
  // Node 1, input registers 16 and 17: the identity read and not one byte more.
  EXPECT_EQ(line.Received(),
            (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x10, 0x00, 0x02, 0x70, 0x0E}));

  // Without --yes and without a terminal to ask on: bad usage, before the port is touched.
  const ProcessResult unasked = RunKv8ctl({"--port", line.Port(), "flash", file});
  EXPECT_EQ(unasked.exitCode, 2);
  // The earlier Received call drained the identity read, so anything here would come from the run
  // without --yes.
  EXPECT_TRUE(line.Received().empty());
}

}  // namespace
}  // namespace kv8::sim
