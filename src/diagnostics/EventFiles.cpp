/*
 * Keeps the event log's folder of "YYYY-MM-DD.csv" files. Names are checked against a real
 * calendar date, and the matching files are listed oldest first. Pruning removes files older than
 * the kept days, then the oldest files while the total is over the byte limit. Appending writes
 * header and rows in a single write to a file opened and closed on each call.
 */
#include "diagnostics/EventFiles.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "diagnostics/EventRecord.h"

namespace kv8::diagnostics {
namespace {

constexpr std::string_view kExtension = ".csv";

std::optional<std::chrono::sys_days> DayOf(std::string_view date) {
  // The name must be exactly four digits, a dash, two digits, a dash and two digits; from_chars
  // must consume each field whole, so a sign or a space inside a field fails.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  auto number = [&date](size_t at, size_t length) -> std::optional<int> {
    int value = 0;
    const char* first = date.data() + at;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length) return std::nullopt;
    return value;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                        std::chrono::month(static_cast<unsigned>(*month)),
                                        std::chrono::day(static_cast<unsigned>(*day))};
  // Rejects dates that do not exist, such as month 13 or day 30 of February.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days(ymd);
}

struct LogFileEntry {
  std::filesystem::path path;
  std::string date;
  uintmax_t bytes = 0;
};

std::vector<LogFileEntry> ListLogFiles(const std::filesystem::path& folder) {
  std::vector<LogFileEntry> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string date = EventFileDate(it->path().filename().string());
    // Other names and anything that is not a regular file are skipped, so the folder can hold
    // files the log does not own.
    if (date.empty() || !it->is_regular_file(error)) continue;
    const uintmax_t bytes = it->file_size(error);
    files.push_back({it->path(), date, error ? 0 : bytes});
  }
  // The dates are fixed-width and zero-padded, so sorting them as strings puts the files in
  // calendar order, oldest first.
  std::ranges::sort(files, {}, &LogFileEntry::date);
  return files;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string EventFileDate(std::string_view fileName) {
  if (fileName.size() != 10 + kExtension.size() || !fileName.ends_with(kExtension)) return {};
  const std::string_view date = fileName.substr(0, 10);
  return DayOf(date) ? std::string(date) : std::string();
}

uintmax_t PruneEventFiles(const std::filesystem::path& folder, std::string_view today,
                          const EventFileLimits& limits) {
  std::vector<LogFileEntry> files = ListLogFiles(folder);
  std::error_code ignored;
  if (const auto todayDay = DayOf(today)) {
    // keptDays counts today, so 90 keeps today and the 89 days before it. An unparseable today
    // skips this step and leaves only the byte limit.
    const std::chrono::sys_days oldestKept = *todayDay - std::chrono::days(limits.keptDays - 1);
    std::erase_if(files, [&](const LogFileEntry& file) {
      if (DayOf(file.date) >= oldestKept) return false;
      std::filesystem::remove(file.path, ignored);
      return true;
    });
  }
  uintmax_t total = 0;
  for (const LogFileEntry& file : files)
    total += file.bytes;
  for (const LogFileEntry& file : files) {
    // Files run oldest first, so the oldest go first. Today's file is never removed, and the loop
    // stops there even if the total is still over the limit. A file that cannot be removed still
    // counts toward the total.
    if (total <= limits.keptBytes || file.date == today) break;
    if (std::filesystem::remove(file.path, ignored)) total -= file.bytes;
  }
  return total;
}

bool AppendEventRows(const std::filesystem::path& folder, std::string_view date,
                     std::string_view rows, uintmax_t& bytesWritten) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  const std::filesystem::path path = folder / (std::string(date) + std::string(kExtension));
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  const bool exists = std::filesystem::exists(status);
  // A pipe of that name would block the writer until a reader came, a device might never end.
  if (exists && !std::filesystem::is_regular_file(status)) return false;
  // A missing or zero-length file gets the header, so a file emptied elsewhere starts again with
  // it.
  const bool fresh = !exists || std::filesystem::file_size(path, error) == 0;
  // Binary append mode keeps the CR LF line ends unchanged on every platform, and every write
  // lands at the end of the file.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "ab"));
  if (!file) return false;
  std::string text;
  if (fresh) {
    text = EventCsvHeader();
    text += "\r\n";
  }
  text += rows;
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Released before closing so fclose runs once and its result counts: a failed flush on close
  // makes the append fail. bytesWritten still grows when fwrite completed.
  const bool closed = std::fclose(file.release()) == 0;
  if (written) bytesWritten += text.size();
  return written && closed;
}

}  // namespace kv8::diagnostics
