#pragma once

#include <cstdint>
#include <string>

#include "backup/TextLanguage.h"

namespace kv8::backup {

// Why a parameter file was refused. None of these has an override: such a file is never used.
enum class FileFault : uint8_t {
  NotOpened,      // no regular file that opens for reading
  TooLarge,       // far beyond any parameter file
  NotText,        // a zero byte or one that is no UTF-8: a binary file
  NotToml,        // the parser's own words in `detail`
  NewerFormat,    // `format` above the one this tool writes
  UnknownKey,     // a key or table the form does not have
  DuplicateKey,   // a key given twice
  NotTable,       // `key` must be a table ([drive], [parameters])
  MissingKey,     // a key the form needs; a truncated file ends here
  NotInteger,     // `key` needs a whole number
  NotQuotedText,  // `key` needs a text in quotes
  NotDateTime,    // `key` needs a date and time
  OutOfRange,     // `key`'s value does not fit its register (or byte)
  BadSoftware,    // `software` is not "major.minor"
};

struct FileProblem {
  FileFault fault = FileFault::NotOpened;
  int64_t line = 0;  // 1 for the first; 0 where no line applies (the file did not open)
  std::string key{};
  std::string detail{};  // NotToml: the parser's description; OutOfRange: the value; NewerFormat:
                         // the file's format
  int64_t minimum = 0;   // OutOfRange: the range that fits
  int64_t maximum = 0;
};

// One line for the window and for kv8ctl, naming the line of the file.
std::string FileProblemText(const FileProblem& problem, TextLanguage language);

}  // namespace kv8::backup
