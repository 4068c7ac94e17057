/*
 * Writes the traffic log through a seam that opens the streams. Each frame is one time-stamped
 * entry written in a single Write.
 */
#include "diagnostics/LogFile.h"

#include "link/RtuFraming.h"

namespace kv8::diagnostics {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void LogFile::UseSeam(LogFileSeam& seam) {
  // The open stream came from the old seam, so it is closed before the new seam takes over.
  Close();
  seam_ = &seam;
}

bool LogFile::Open(const std::string& path) {
  // A failed open leaves no stream, so WriteFrame then returns false until a later Open succeeds.
  stream_ = seam_->OpenEmptied(path);
  return stream_ != nullptr;
}

bool LogFile::WriteFrame(const TimeOfDay& time, const std::string& logLine, int direction) {
  if (!stream_) return false;
  std::string entry = FormatTimeStamp(time);
  entry += logLine;
  entry += kLineEnd;
  // A reply closes its request's pair with an empty line.
  if (direction == link::kReplyReceived) entry += kLineEnd;
  return stream_->Write(entry);
}

}  // namespace kv8::diagnostics
