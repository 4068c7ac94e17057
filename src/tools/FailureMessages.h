#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace kv8::tools {

// kv8ctl's standard error as the person sees it, with the failures kept for the error object
// that ends a --json run: the object says what the screen said. A failure is a line
// "kv8ctl: TEXT"; warnings ("kv8ctl: warning: …"), notes and indented details are not.
class FailureMessages : public std::streambuf {
 public:
  explicit FailureMessages(std::ostream& target) : target_(*target.rdbuf()) {}

  // The first failure, and the last when it is another ("node 1 on P: the read-back failed: …;
  // not stored to flash"); empty when none was written.
  std::string Message() const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  // A prompt or a progress line is flushed without a line end; what follows starts afresh.
  int sync() override;

 private:
  void Take(char c);

  std::streambuf& target_;
  std::string line_;
  std::string first_;
  std::string last_;
};

}  // namespace kv8::tools
