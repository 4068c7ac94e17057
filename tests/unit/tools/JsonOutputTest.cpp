// kv8ctl --json as a script reads it: every command, successful and failed, in virtual time
// against the in-process simulated drive. Each line must be one well-formed JSON object with the
// keys its event documents, and a failed run must end with exactly one "error" object.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "platform/FakeSerial.h"
#include "sim/SimulatedDrive.h"
#include "tools/CommandRunner.h"
#include "tools/CtlRun.h"

namespace kv8::tools {
namespace {

namespace fs = std::filesystem;

// A flat JSON object as text per key: strings unquoted, numbers and literals as written. Nothing
// when the line is not exactly one object (nested values are never written by kv8ctl).
class FlatJson {
 public:
  static std::optional<std::map<std::string, std::string>> Parse(const std::string& text) {
    FlatJson parser(text);
    std::map<std::string, std::string> object;
    if (!parser.Eat('{')) return std::nullopt;
    if (parser.Eat('}')) return parser.AtEnd() ? std::optional(object) : std::nullopt;
    do {
      std::optional<std::string> key = parser.String();
      if (!key || !parser.Eat(':')) return std::nullopt;
      std::optional<std::string> value = parser.Value();
      if (!value || !object.emplace(*key, *value).second) return std::nullopt;
    } while (parser.Eat(','));
    if (!parser.Eat('}') || !parser.AtEnd()) return std::nullopt;
    return object;
  }

 private:
  explicit FlatJson(const std::string& text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool Eat(char c) {
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string value;
    while (at_ < text_.size() && text_[at_] != '"') {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c < 0x20) return std::nullopt;
      if (c != '\\') {
        value += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char escape = text_[at_++];
      if (escape == 'u') {
        if (at_ + 4 > text_.size()) return std::nullopt;
        for (int i = 0; i < 4; ++i) {
          if (!std::isxdigit(static_cast<unsigned char>(text_[at_++]))) return std::nullopt;
        }
        value += '?';
      } else if (std::string_view("\"\\/bfnrt").find(escape) != std::string_view::npos) {
        value += escape;
      } else {
        return std::nullopt;
      }
    }
    if (!Eat('"')) return std::nullopt;
    return value;
  }

  std::optional<std::string> Value() {
    if (at_ < text_.size() && text_[at_] == '"') return String();
    for (std::string_view literal : {"true", "false", "null"}) {
      if (text_.compare(at_, literal.size(), literal) == 0) {
        at_ += literal.size();
        return std::string(literal);
      }
    }
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const size_t start = at_;
    Eat('-');
    const auto digits = [this] {
      size_t count = 0;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
        ++at_, ++count;
      return count;
    };
    if (Eat('0')) {
    } else if (digits() == 0) {
      return std::nullopt;
    }
    if (Eat('.') && digits() == 0) return std::nullopt;
    if (Eat('e') || Eat('E')) {
      if (!Eat('+')) Eat('-');
      if (digits() == 0) return std::nullopt;
    }
    return text_.substr(start, at_ - start);
  }

  const std::string& text_;
  size_t at_ = 0;
};

// The keys each event carries (besides "event"); those of the second set only sometimes (the
// model and variant of a model code the tool knows, a scan node's exception or address).
struct EventKeys {
  std::set<std::string> always;
  std::set<std::string> sometimes;
};

const std::set<std::string> kIdentityKeys = {"modelCode", "hardware", "software"};
const std::set<std::string> kModelKeys = {"model", "variant"};

std::set<std::string> Plus(std::set<std::string> keys, const std::set<std::string>& more) {
  keys.insert(more.begin(), more.end());
  return keys;
}

const std::map<std::string, EventKeys> kEvents = {
    {"error", {{"port", "node", "exitCode", "message"}, {}}},
    {"register", {{"table", "address", "value"}, {}}},
    {"result", {{"port", "node", "result"}, {}}},
    {"identity", {Plus({"port", "node"}, kIdentityKeys), Plus({"when"}, kModelKeys)}},
    {"state",
     {{"port", "node", "statusWord", "alarmWord", "parameterErrorWord", "actualPosition",
       "actualSpeed", "positionError", "electronicsTemperature", "motorTemperature",
       "motorVoltageMv", "motorCurrentMa", "hallState", "pwmDuty", "baudRateSwitch",
       "nodeIdSwitch"},
      {}}},
    {"saved",
     {{"port", "node", "file", "model", "modelCode", "variant", "hardware", "software"}, {}}},
    {"drive", {{"field", "drive", "file"}, {}}},
    {"note", {{"field", "drive", "file"}, {}}},
    {"parameter", {{"name", "drive", "file", "minimum", "maximum", "outsideLimits"}, {}}},
    {"end", {{}, {"differences", "found", "flagged"}}},
    {"restored", {{"name", "file", "outcome", "readBack"}, {}}},
    {"stored", {{"port", "node"}, {}}},
    {"node",
     {{"port", "baud", "line", "node", "status"},
      Plus(Plus({"exception", "address"}, kIdentityKeys), kModelKeys)}},
    {"sample",
     {{"time", "seconds", "statusWord", "alarmWord", "parameterErrorWord", "position",
       "positionError", "speed", "motorVoltage", "motorCurrent", "torque", "mechanicalPower",
       "duty", "phaseVoltage", "electronicsTemperature", "motorTemperature"},
      {}}},
    {"gap", {{"time", "seconds", "error"}, {}}},
    {"alarm", {{"time", "bit", "name", "state"}, {}}},
    {"image", {{"port", "node", "file", "records", "bytes"}, {}}},
    {"progress", {{"port", "node", "record", "records", "percent"}, {}}},
    {"done", {{"port", "node", "before", "after", "changed"}, {}}},
};

class JsonOutputTest : public ::testing::Test {
 public:
  JsonOutputTest() {
    folder = fs::temp_directory_path() / ("kv8ctl-json-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // An image the simulated boot loader takes: version 2.0, one data record, the last record.
    const std::vector<uint8_t> image = {'K', 'V', 2, 2, 0, 'S', '1', 1, 0xAA, 'S', '7', 0};
    std::ofstream(File("new.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    std::ofstream(File("bad.toml")) << "not a parameter file\n";
  }
  ~JsonOutputTest() override { fs::remove_all(folder); }

  std::string File(const std::string& name) const { return (folder / name).string(); }

  // kv8ctl with `commandLine` ("FOLDER/" stands for the test's folder); a watch takes its reads
  // for one second of virtual time.
  int Run(const std::string& commandLine) {
    out.str("");
    err.str("");
    std::istringstream words(commandLine);
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) {
      if (word.starts_with("FOLDER/")) word = File(word.substr(7));
      arguments.push_back(word);
    }
    const platform::Duration stopAt = clock.Now() + platform::Milliseconds(1000);
    const bool watch = std::ranges::find(arguments, "watch") != arguments.end();
    std::istringstream in;
    return RunKv8ctl(arguments, system, clock, Audience{},
                     [&] { return watch && clock.Now() >= stopAt; }, {in, out, err});
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  platform::FakeLine& line = system.AddLine("/dev/ttyKV8");
  sim::SimulatedDrive drive{clock, line};
  fs::path folder;
  std::ostringstream out;
  std::ostringstream err;
};

struct JsonCase {
  const char* commandLine;
  std::function<void(JsonOutputTest&)> prepare;  // the drive's state or fault before the run
  int exitCode;
  std::vector<std::string> events;  // in order; a failure's last is "error"
};

const auto kAsIs = [](JsonOutputTest&) {};
const auto kSilent = [](JsonOutputTest& t) { t.drive.SetFault({sim::FaultKind::Silent}); };
// A parameter file of the drive as it is, then JogSpeed changed on the drive.
const auto kJogSpeedChanged = [](JsonOutputTest& t) {
  t.drive.SetHolding(13, 300);
  ASSERT_EQ(t.Run("--port /dev/ttyKV8 backup FOLDER/a.toml"), kExitSuccess) << t.err.str();
  t.drive.SetHolding(13, 700);
};

TEST_F(JsonOutputTest, EveryCommandSpeaksJsonAndEveryFailureEndsWithOneError) {
  const JsonCase cases[] = {
      {"read-holding 13 2", kAsIs, kExitSuccess, {"register", "register", "result"}},
      {"read-input 0 1", kSilent, kExitFailed, {"result", "error"}},
      {"write 13 650", kAsIs, kExitSuccess, {"result"}},
      {"write 4000 1", kAsIs, kExitFailed, {"result", "error"}},  // exception 2
      {"write-long 2 100000", kAsIs, kExitSuccess, {"result"}},
      {"write-multiple 13 650 1200", kSilent, kExitFailed, {"result", "error"}},
      {"identity", kAsIs, kExitSuccess, {"identity", "result"}},
      {"identity", kSilent, kExitFailed, {"result", "error"}},
      {"state",
       kAsIs,
       kExitSuccess,
       {"register", "register", "register", "register", "register", "register", "register",
        "register", "register", "register", "register", "register", "register", "register",
        "register", "register", "state", "result"}},
      {"backup FOLDER/b.toml", kAsIs, kExitSuccess, {"saved"}},
      {"backup FOLDER/b.toml", kSilent, kExitFailed, {"error"}},
      {"backup FOLDER/no-such-folder/b.toml", kAsIs, kExitUsage, {"error"}},
      {"diff FOLDER/a.toml", kJogSpeedChanged, kExitDifferences, {"parameter", "end", "error"}},
      {"diff FOLDER/bad.toml", kAsIs, kExitUsage, {"error"}},
      {"restore FOLDER/a.toml --store", kJogSpeedChanged, kExitSuccess, {"restored", "stored"}},
      {"restore FOLDER/missing.toml", kAsIs, kExitUsage, {"error"}},
      {"scan --nodes 1-2", kAsIs, kExitSuccess, {"node", "end"}},
      {"scan --nodes 1-2", kSilent, kExitFailed, {"end", "error"}},
      // The simulated drive starts with its parameters flagged: an alarm on at the first read.
      {"watch --interval 400", kAsIs, kExitSuccess, {"alarm", "sample", "sample", "sample"}},
      {"watch --interval 400", kSilent, kExitFailed, {"gap", "gap", "error"}},
      {"flash FOLDER/new.bin --yes",
       kAsIs,
       kExitSuccess,
       {"image", "identity", "progress", "progress", "progress", "identity", "done"}},
      {"flash FOLDER/bad.toml --yes", kAsIs, kExitUsage, {"error"}},  // no image
      {"flash FOLDER/new.bin", kAsIs, kExitUsage, {"error"}},         // no --yes, no terminal
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.commandLine);
    drive.ClearFaults();
    c.prepare(*this);
    const int exitCode = Run(std::string("--port /dev/ttyKV8 --json ") + c.commandLine);
    EXPECT_EQ(exitCode, c.exitCode) << err.str();

    std::vector<std::string> events;
    std::optional<std::map<std::string, std::string>> last;
    std::istringstream lines(out.str());
    for (std::string text; std::getline(lines, text);) {
      last = FlatJson::Parse(text);
      ASSERT_TRUE(last.has_value()) << "not one JSON object: " << text;
      ASSERT_TRUE(last->contains("event")) << text;
      const std::string& event = last->at("event");
      events.push_back(event);
      const auto documented = kEvents.find(event);
      ASSERT_NE(documented, kEvents.end()) << text;
      for (const std::string& key : documented->second.always)
        EXPECT_TRUE(last->contains(key)) << key << " missing: " << text;
      for (const auto& [key, value] : *last) {
        EXPECT_TRUE(key == "event" || documented->second.always.contains(key) ||
                    documented->second.sometimes.contains(key))
            << key << " not documented: " << text;
      }
    }
    EXPECT_EQ(events, c.events) << out.str();
    if (exitCode != kExitSuccess && last) {
      EXPECT_EQ(last->at("exitCode"), std::to_string(exitCode)) << out.str();
      EXPECT_EQ(last->at("port"), "/dev/ttyKV8");
      EXPECT_FALSE(last->at("message").empty());
      // The message is the one the person saw.
      EXPECT_NE(err.str().find(last->at("message").substr(0, 20)), std::string::npos)
          << last->at("message") << "\n"
          << err.str();
    }
  }
}

TEST_F(JsonOutputTest, TheErrorObjectSaysWhereAndWhy) {
  drive.SetFault({sim::FaultKind::Silent});
  EXPECT_EQ(Run("--port /dev/ttyKV8 --node 1 --json identity"), kExitFailed);
  EXPECT_TRUE(
      out.str().ends_with("{\"event\":\"error\",\"port\":\"/dev/ttyKV8\",\"node\":1,"
                          "\"exitCode\":1,\"message\":\"node 1 on /dev/ttyKV8: no "
                          "reply\"}\n"))
      << out.str();

  // A port that does not exist; a refused command line knows no port, and a scan no one node.
  EXPECT_EQ(Run("--port /dev/ttyNone --json state"), kExitFailed);
  EXPECT_NE(out.str().find("{\"event\":\"error\",\"port\":\"/dev/ttyNone\",\"node\":1,"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(Run("--json --node 300 identity"), kExitUsage);
  EXPECT_EQ(out.str(),
            "{\"event\":\"error\",\"port\":null,\"node\":null,\"exitCode\":2,\"message\":\"bad "
            "--node '300': expected a number from 0 to 247\"}\n");
  EXPECT_EQ(Run("--port /dev/ttyKV8 --json scan --nodes 1"), kExitFailed);
  EXPECT_TRUE(
      out.str().ends_with(",\"node\":null,\"exitCode\":1,\"message\":\"no drive "
                          "answered\"}\n"))
      << out.str();

  // Without --json, standard output has no JSON at all.
  EXPECT_EQ(Run("--port /dev/ttyKV8 identity"), kExitFailed);
  EXPECT_EQ(out.str().find('{'), std::string::npos) << out.str();
}

// After a firmware update only the software version differs from the master file: a note, and
// the check passes; anything else still fails it. Without the option the version counts.
TEST_F(JsonOutputTest, DiffIgnoresOnlyTheSoftwareVersionWhenAsked) {
  ASSERT_EQ(Run("--port /dev/ttyKV8 backup FOLDER/a.toml"), kExitSuccess) << err.str();
  drive.SetSoftwareVersion(0x0300);  // 3.0

  EXPECT_EQ(Run("--port /dev/ttyKV8 diff FOLDER/a.toml"), kExitDifferences);
  EXPECT_NE(out.str().find("Software"), std::string::npos) << out.str();

  EXPECT_EQ(Run("--port /dev/ttyKV8 diff FOLDER/a.toml --ignore-software"), kExitSuccess)
      << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("kv8ctl: note: Software"), std::string::npos) << err.str();

  EXPECT_EQ(Run("--port /dev/ttyKV8 --json diff FOLDER/a.toml --ignore-software"), kExitSuccess);
  EXPECT_TRUE(out.str().starts_with("{\"event\":\"note\",\"field\":\"software\",\"drive\":\"3.0\""))
      << out.str();
  EXPECT_TRUE(out.str().ends_with("{\"event\":\"end\",\"differences\":0}\n")) << out.str();

  drive.SetHolding(13, 700);
  EXPECT_EQ(Run("--port /dev/ttyKV8 --json diff FOLDER/a.toml --ignore-software"),
            kExitDifferences);
  EXPECT_NE(out.str().find("{\"event\":\"end\",\"differences\":1}\n{\"event\":\"error\""),
            std::string::npos)
      << out.str();
}

// A port that goes away during a watch (an adapter pulled): a gap at every interval while it is
// gone, tried again until it comes back, and the samples go on; only the stop ends the watch.
TEST_F(JsonOutputTest, WatchWaitsForALostPortAndGoesOn) {
  clock.ScheduleAfter(platform::Milliseconds(150), [this] { line.Unplug(); });
  clock.ScheduleAfter(platform::Milliseconds(350), [this] { line.Replug(); });
  EXPECT_EQ(Run("--port /dev/ttyKV8 --json watch --interval 100"), kExitSuccess) << err.str();
  const std::string text = out.str();
  const size_t gone = text.find("\"error\":\"the port is gone\"");
  ASSERT_NE(gone, std::string::npos) << text;
  EXPECT_NE(text.find("{\"event\":\"sample\"", gone), std::string::npos) << text;
  const size_t lost = err.str().find("/dev/ttyKV8 is gone; trying it again");
  ASSERT_NE(lost, std::string::npos) << err.str();
  EXPECT_NE(err.str().find("kv8ctl: the port /dev/ttyKV8 is back\n", lost), std::string::npos)
      << err.str();
}

// Nobody can read the samples any more: said, and the watch ends at once.
TEST_F(JsonOutputTest, WatchEndsWhenStandardOutputFails) {
  out.setstate(std::ios::badbit);
  EXPECT_EQ(Run("--port /dev/ttyKV8 watch --interval 100"), kExitFailed);
  EXPECT_NE(err.str().find("kv8ctl: writing to standard output failed; the watch ends\n"),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace kv8::tools
