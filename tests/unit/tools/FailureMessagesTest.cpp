/*
 * Checks FailureMessages used as the stream buffer under an error stream: every byte passes on
 * unchanged to the wrapped screen, while Message() gathers failures from lines starting "kv8ctl:
 * ". Each case writes the same text through the buffer and to a plain stream so both screens
 * compare.
 */
#include "tools/FailureMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace kv8::tools {
namespace {

struct Case {
  const char* name;
  std::function<void(std::ostream&)> write;
  const char* message;
};

// What a person saw on standard error, and what the error object then says.
TEST(FailureMessagesTest, KeepsTheFailuresThePersonSaw) {
  const Case cases[] = {
      {"one failure", [](std::ostream& e) { e << "kv8ctl: node 1 on P: no reply\n"; },
       "node 1 on P: no reply"},
      {"cause and consequence",
       [](std::ostream& e) {
         // Of three failure lines, the expected message keeps the first and the last, joined by ";
         // ", and leaves the middle one out.
         e << "kv8ctl: the read-back failed\n"
           << "kv8ctl: in between\n"
           << "kv8ctl: not stored\n";
       },
       "the read-back failed; not stored"},
      {"warnings, notes and details are no failures",
       [](std::ostream& e) {
         e << "kv8ctl: warning: another software version\n"
           << "kv8ctl:   Software: drive 2.0, file 1.5\n"
           << "kv8ctl: note: Software\n";
       },
       ""},
      {"a prompt answered on the terminal",
       [](std::ostream& e) { e << "Flash x.bin? [y/N] " << std::flush << "kv8ctl: not flashed\n"; },
       "not flashed"},
      {"a progress line wiped before the message",
       [](std::ostream& e) {
         // The carriage returns and the erase-line escape still reach the screen, yet the wiped
         // progress text stays out of the message.
         e << "\rscanning node 3   " << std::flush << "\r\033[K" << std::flush << "kv8ctl: gone\n";
       },
       "gone"},
      {"usage text is no failure",
       [](std::ostream& e) { e << "kv8ctl: bad --node\nUsage: kv8ctl identity\n"; }, "bad --node"},
  };
  for (const Case& c : cases) {
    std::ostringstream screen;
    FailureMessages messages(screen);
    std::ostream err(&messages);
    std::ostringstream expectedScreen;
    c.write(err);
    c.write(expectedScreen);
    EXPECT_EQ(messages.Message(), c.message) << c.name;
    EXPECT_EQ(screen.str(), expectedScreen.str()) << c.name;  // passed on as it came
  }
}

}  // namespace
}  // namespace kv8::tools
