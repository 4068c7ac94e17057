// libFuzzer target: the parameter file reader on any file contents. Beyond "no crash" it checks
// what a restore relies on: a file taken is one this tool could have written, so writing its set
// and reading that text again gives the same set, in either language.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backup/ParameterFileReader.h"
#include "backup/ParameterFileText.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "parameter file: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv8::backup;
  const FileReading reading =
      ParseParameterFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reading.file) {
    Require(!FileProblemText(reading.problem, TextLanguage::English).empty(), "a silent refusal");
    return 0;
  }
  for (const TextLanguage language : {TextLanguage::Italian, TextLanguage::English}) {
    const FileReading again = ParseParameterFile(ParameterFileText(*reading.file, language, "KV8"));
    Require(again.file.has_value(), "its own text refused");
    Require(*again.file == *reading.file, "the set changed on the way through the text");
  }
  return 0;
}
