/*
 * Answers IsTerminal by asking isatty about the standard descriptor that matches the stream; a
 * value outside the enum gives false.
 */
#include <unistd.h>

#include "platform/Terminal.h"

namespace kv8::platform {

bool IsTerminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return isatty(STDIN_FILENO) == 1;
    case StandardStream::Output:
      return isatty(STDOUT_FILENO) == 1;
    case StandardStream::Error:
      return isatty(STDERR_FILENO) == 1;
  }
  return false;
}

}  // namespace kv8::platform
