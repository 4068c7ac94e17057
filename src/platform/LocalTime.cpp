#include "platform/LocalTime.h"

namespace kv8::platform {

bool ToLocalTime(std::time_t seconds, std::tm& local) {
#ifdef _WIN32
  // The Microsoft runtime's reentrant form: arguments the other way round, zero on success.
  return localtime_s(&local, &seconds) == 0;
#else
  return localtime_r(&seconds, &local) != nullptr;
#endif
}

}  // namespace kv8::platform
