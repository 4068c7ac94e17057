#pragma once

// kv8ctl run as a process (KV8CTL_PATH), its standard output and error collected.

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kv8::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline ProcessResult RunKv8ctl(const std::vector<std::string>& arguments) {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("kv8ctl-err-" + std::to_string(getpid()));
  std::string command = Quoted(KV8CTL_PATH);
  for (const std::string& argument : arguments)
    command += " " + Quoted(argument);
  // No terminal on standard input: a question kv8ctl would ask finds nobody to answer it.
  command += " </dev/null 2>" + Quoted(errFile.string());
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[512];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
    result.out.append(chunk, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ifstream errStream(errFile);
  result.err.assign(std::istreambuf_iterator<char>(errStream), {});
  std::filesystem::remove(errFile);
  return result;
}

}  // namespace kv8::testing
