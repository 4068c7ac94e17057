// The calling thread's own CPU time, to tell a benchmark's computing from its waiting.
#pragma once

#include <ctime>

namespace kv8::bench {

inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace kv8::bench
