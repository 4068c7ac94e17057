#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The event log's folder: one CSV file per local date, "YYYY-MM-DD.csv", each beginning with the
// column header. Only files named so are the log's; anything else in the folder is left alone.
namespace kv8::diagnostics {

struct EventFileLimits {
  int keptDays = 90;                  // the files of the last 90 dates, today's included
  uintmax_t keptBytes = 50ull << 20;  // 50 MiB for all of them
};

// The date a log file's name carries; empty for any other name.
std::string EventFileDate(std::string_view fileName);

// Removes the oldest files first: every file dated before the kept days counted back from
// `today`, then, while the files together are larger than the kept bytes, the oldest one that
// is not today's. Returns the bytes the files that stay hold together.
uintmax_t PruneEventFiles(const std::filesystem::path& folder, std::string_view today,
                          const EventFileLimits& limits);

// Appends `rows` (each ending in a line end) to the day's file, the header first when the file
// is new; the folder is made when missing. Only a regular file or a new name is written: a pipe
// or a device of that name is refused, never opened. False when the rows were not all written.
bool AppendEventRows(const std::filesystem::path& folder, std::string_view date,
                     std::string_view rows, uintmax_t& bytesWritten);

}  // namespace kv8::diagnostics
