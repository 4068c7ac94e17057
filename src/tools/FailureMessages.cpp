/*
 * Passes every character to the target stream buffer unchanged while rebuilding the current line
 * from the same characters. overflow and xsputn feed each character to Take, a line end judges the
 * line, and a carriage return or a sync drops it. first_ keeps the earliest failure and last_ the
 * most recent later one.
 */
#include "tools/FailureMessages.h"

#include <string_view>

namespace kv8::tools {
namespace {

constexpr std::string_view kPrefix = "kv8ctl: ";
// A longer line keeps only its first 4096 characters; the prefix is still judged and the kept
// message is cut.
constexpr size_t kLongestKept = 4096;
constexpr std::string_view kNotFailures[] = {"warning:", "note:", " "};

// "kv8ctl: cannot read f" is a failure, "kv8ctl: note: …" and "kv8ctl:  detail" are not, and
// "kv8ctl: " alone is not.
bool IsFailure(std::string_view line) {
  if (!line.starts_with(kPrefix)) return false;
  line.remove_prefix(kPrefix.size());
  if (line.empty()) return false;
  for (std::string_view start : kNotFailures) {
    if (line.starts_with(start)) return false;
  }
  return true;
}

}  // namespace

std::string FailureMessages::Message() const {
  // With three failures A, B and C this gives "A; C"; a last identical to the first is shown once.
  if (last_.empty() || last_ == first_) return first_;
  return first_ + "; " + last_;
}

FailureMessages::int_type FailureMessages::overflow(int_type c) {
  // End of file writes nothing and reports success to the stream.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  Take(traits_type::to_char_type(c));
  return target_.sputc(traits_type::to_char_type(c));
}

std::streamsize FailureMessages::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i)
    Take(text[i]);
  return target_.sputn(text, count);
}

int FailureMessages::sync() {
  line_.clear();
  return target_.pubsync();
}

void FailureMessages::Take(char c) {
  // A carriage return starts the line afresh, so a progress bar redrawn in place is never judged.
  if (c == '\r') {
    line_.clear();
    return;
  }
  if (c != '\n') {
    if (line_.size() < kLongestKept) line_ += c;
    return;
  }
  if (IsFailure(line_)) {
    std::string text = line_.substr(kPrefix.size());
    if (first_.empty()) {
      first_ = std::move(text);
    } else {
      last_ = std::move(text);
    }
  }
  line_.clear();
}

}  // namespace kv8::tools
