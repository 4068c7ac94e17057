#include "tools/WatchCommand.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drive/DriveReads.h"
#include "drive/RegisterMap.h"
#include "operation/TrendRecorder.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "tools/CommandRunner.h"
#include "tools/FailureText.h"
#include "tools/JsonLine.h"
#include "tools/StatusReport.h"
#include "tools/TimeStamp.h"
#include "tools/ToolLine.h"
#include "tools/WatchEvents.h"

namespace kv8::tools {
namespace {

// Signals are looked at this often while waiting for the next read.
constexpr platform::Duration kWatchStopCheck = platform::Milliseconds(50);

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A CSV field: quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvHeader(const std::vector<trend::SeriesInfo>& series) {
  std::string header = "time,seconds,status_word,alarm_word,parameter_error_word";
  for (const trend::SeriesInfo& info : series)
    header += "," + CsvField(info.name + " [" + info.unit + "]");
  return header + "\n";
}

struct Sample {
  std::string time;
  double seconds = 0;
  drive::StatusBlock block;
  std::array<double, operation::kTrendSeriesCount> values{};
};

std::string CsvRow(const Sample& sample) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", sample.seconds);
  std::string row = sample.time + "," + seconds + "," +
                    platform::HexText(sample.block.StatusWord, 4) + "," +
                    platform::HexText(sample.block.values.AlarmWord, 4) + "," +
                    platform::HexText(sample.block.ParameterErrorWord, 8);
  for (double value : sample.values)
    row += "," + Number(value);
  return row + "\n";
}

void PrintText(const Sample& sample, const std::vector<trend::SeriesInfo>& series,
               std::ostream& out) {
  out << sample.time << " status " << BitWordText(sample.block.StatusWord, drive::kStatusBits)
      << "; alarms " << BitWordText(sample.block.values.AlarmWord, drive::kAlarmBits)
      << "; parameter errors " << platform::HexText(sample.block.ParameterErrorWord, 8);
  for (size_t i = 0; i < series.size(); ++i)
    out << "; " << series[i].name << ' ' << Number(sample.values[i]) << ' ' << series[i].unit;
  out << std::endl;
}

// "MotorTemperature" as the key "motorTemperature": a sample's keys are all in one style.
std::string JsonKey(const std::string& seriesName) {
  std::string key = seriesName;
  if (!key.empty())
    key.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(key.front())));
  return key;
}

void PrintJson(const Sample& sample, const std::vector<trend::SeriesInfo>& series,
               std::ostream& out) {
  JsonLine line;
  line.Add("event", "sample")
      .Add("time", sample.time)
      .AddFixed("seconds", sample.seconds, 3)
      .Add("statusWord", int{sample.block.StatusWord})
      .Add("alarmWord", int{sample.block.values.AlarmWord})
      .Add("parameterErrorWord", sample.block.ParameterErrorWord);
  for (size_t i = 0; i < series.size(); ++i)
    line.Add(JsonKey(series[i].name), sample.values[i]);
  out << line.Text() << std::endl;
}

void PrintGap(double seconds, const std::string& why, std::ostream& out) {
  out << JsonLine()
             .Add("event", "gap")
             .Add("time", UtcTimeStamp(std::chrono::system_clock::now()))
             .AddFixed("seconds", seconds, 3)
             .Add("error", why)
             .Text()
      << std::endl;
}

// Said at once: a long test must not run on for hours recording nothing.
bool WriteCsv(const platform::OpenFile& csv, const std::string& text, const std::string& path,
              std::ostream& err) {
  errno = 0;
  if (std::fputs(text.c_str(), csv.get()) >= 0 && std::fflush(csv.get()) == 0) return true;
  err << "kv8ctl: writing " << path << " failed"
      << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
  return false;
}

// The port went away (a USB adapter pulled): the record was closed.
bool PortLost(const link::Link& link) {
  const link::PortRecord* record = link.driver.Record(kToolPort);
  return record == nullptr || record->open == 0;
}

// The port under its name and line settings again, as the window's poll cycle tries it; the
// attempts that fail while it is away are not worth a message each.
bool ReopenPort(const CtlOptions& options, link::Link& link, platform::Clock& clock) {
  std::ostringstream unsaid;
  return OpenToolLine(options, options.baudRate, link, clock, unsaid).result == link::kCommOk;
}

void WaitForNextRead(platform::Duration readStart, platform::Duration interval,
                     platform::Clock& clock, const std::function<bool()>& stopRequested) {
  while (!stopRequested() && clock.Now() < readStart + interval) {
    clock.Sleep(std::min(kWatchStopCheck, readStart + interval - clock.Now()));
  }
}

}  // namespace

int RunWatch(const CtlOptions& options, link::Link& link, platform::Clock& clock,
             const std::function<bool()>& stopRequested, std::ostream& out, std::ostream& err) {
  const std::vector<trend::SeriesInfo> series = operation::TrendSeriesInfo();
  platform::OpenFile csv;
  if (options.csvPath) {
    csv = platform::OpenLogTarget(*options.csvPath);
    if (!csv) {
      err << "kv8ctl: cannot write " << *options.csvPath << '\n';
      return kExitFailed;
    }
    if (!WriteCsv(csv, CsvHeader(series), *options.csvPath, err)) return kExitFailed;
  }
  const ToolLine line = OpenToolLine(options, options.baudRate, link, clock, err);
  if (line.result != link::kCommOk) return kExitFailed;

  const platform::Duration interval = platform::Milliseconds(options.intervalMs);
  const platform::Duration start = clock.Now();
  int samples = 0;
  std::optional<uint16_t> alarms;  // of the last read; none before the first
  bool portGone = false;
  while (!stopRequested()) {
    const platform::Duration readStart = clock.Now();
    const double seconds = std::chrono::duration<double>(readStart - start).count();
    if (PortLost(link) && !ReopenPort(options, link, clock)) {
      if (!portGone) {
        err << "kv8ctl: the port " << line.port
            << " is gone; trying it again every interval until it comes back\n";
      }
      portGone = true;
      if (options.json) PrintGap(seconds, "the port is gone", out);
      WaitForNextRead(readStart, interval, clock, stopRequested);
      continue;
    }
    if (portGone) {
      err << "kv8ctl: the port " << line.port << " is back\n";
      // A drive seen anew: an alarm already on is told again.
      alarms.reset();
    }
    portGone = false;
    const drive::Fetched<drive::StatusBlock> read = drive::ReadStatusBlock(link.transactions);
    if (read.value) {
      Sample sample{UtcTimeStamp(std::chrono::system_clock::now()),
                    std::chrono::duration<double>(readStart - start).count(), *read.value,
                    operation::TrendValues(read.value->values)};
      if (options.json) PrintAlarmEvents(alarms, sample.block.values.AlarmWord, sample.time, out);
      alarms = sample.block.values.AlarmWord;
      options.json ? PrintJson(sample, series, out) : PrintText(sample, series, out);
      // Nobody reads any more (`kv8ctl watch | head`), or the disk behind it is full: the
      // samples would be lost unseen.
      if (!out) {
        link.transactions.WaitOutUnansweredReply();
        err << "kv8ctl: writing to standard output failed; the watch ends\n";
        return kExitFailed;
      }
      // Flushed row by row: a test that is cut off keeps every sample it took.
      if (csv && !WriteCsv(csv, CsvRow(sample), *options.csvPath, err)) {
        link.transactions.WaitOutUnansweredReply();
        return kExitFailed;
      }
      ++samples;
    } else {
      const std::string why = ExplainFailure(read.result, JudgeLastReply(link));
      err << "kv8ctl: node " << options.node << " on " << line.port << ": " << why << '\n';
      // A script sees the gap where it happened, never the last values again.
      if (options.json) PrintGap(seconds, why, out);
    }
    WaitForNextRead(readStart, interval, clock, stopRequested);
  }
  link.transactions.WaitOutUnansweredReply();
  if (samples == 0) {
    err << "kv8ctl: node " << options.node << " on " << line.port
        << ": the watch ended before a read came\n";
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace kv8::tools
