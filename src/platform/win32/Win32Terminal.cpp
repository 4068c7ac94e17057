/*
 * Tells whether a standard stream is attached to a console or other character device, using the C
 * runtime's _isatty on the matching stdio descriptor.
 */
#include <io.h>
#include <stdio.h>

#include "platform/Terminal.h"

namespace kv8::platform {

bool IsTerminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return _isatty(_fileno(stdin)) != 0;
    case StandardStream::Output:
      return _isatty(_fileno(stdout)) != 0;
    case StandardStream::Error:
      return _isatty(_fileno(stderr)) != 0;
  }
  // Reached only for a StandardStream value outside the three cases.
  return false;
}

}  // namespace kv8::platform
