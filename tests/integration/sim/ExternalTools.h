#pragma once

// Runs independent programs (Modbus masters, the simulator itself) for the integration tests.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kv8::sim::testing {

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool HaveCommand(const std::string& probe) {
  return RunCommand(probe + " >/dev/null 2>&1").exitCode == 0;
}

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

}  // namespace kv8::sim::testing

// An independent peer that is missing skips its test on a developer's machine; under CI
// (CI=true) it fails it, so that a conformance check never passes by not running.
#define KV8_REQUIRE_PEER(probe, what)                                            \
  do {                                                                           \
    if (!::kv8::sim::testing::HaveCommand(probe)) {                              \
      if (::kv8::sim::testing::UnderCi()) GTEST_FAIL() << what << " is missing"; \
      GTEST_SKIP() << what << " is not installed";                               \
    }                                                                            \
  } while (false)

namespace kv8::sim::testing {

// mbpoll prints one "[address]: <tab>value" line per register.
inline std::vector<long> MbpollValues(const std::string& output) {
  std::vector<long> values;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto close = line.find("]:");
    if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
    values.push_back(std::strtol(line.c_str() + close + 2, nullptr, 10));
  }
  return values;
}

// A child process with its standard output on a pipe.
class ChildProcess {
 public:
  // `environment`: NAME=VALUE entries set on top of this process's environment.
  ChildProcess(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    // Everything the child needs is prepared before fork: between fork and exec only
    // async-signal-safe calls are allowed in a process that may have other threads.
    std::vector<std::string> variables = environment;
    for (char** e = environ; *e != nullptr; ++e)
      variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables)
      envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = out[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !exitCode_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) close(stdout_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line of standard output, waiting at most `timeoutMs`.
  std::optional<std::string> ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd entry{stdout_, POLLIN, 0};
      if (poll(&entry, 1, 50) <= 0) continue;
      char c = 0;
      if (read(stdout_, &c, 1) != 1) return std::nullopt;
      if (c == '\n') return line;
      line += c;
    }
    return std::nullopt;
  }

  bool Signal(int signal) { return pid_ > 0 && kill(pid_, signal) == 0; }

  // The exit code, waiting at most `timeoutMs`; nothing if it is still running or was killed.
  std::optional<int> Wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!exitCode_ && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace kv8::sim::testing
