#include "platform/PortLockHolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace kv8::platform {
namespace {

struct ErrorReason {
  int error;
  OpenFailureReason reason;
};

constexpr ErrorReason kErrorReasons[] = {
    {ENOENT, OpenFailureReason::NoSuchPort},
    {ENODEV, OpenFailureReason::NoSuchPort},
    {ENXIO, OpenFailureReason::NoSuchPort},
    {ENOTDIR, OpenFailureReason::NoSuchPort},
    {EBUSY, OpenFailureReason::Busy},
    {EWOULDBLOCK, OpenFailureReason::Busy},
    {EACCES, OpenFailureReason::PermissionDenied},
    {EPERM, OpenFailureReason::PermissionDenied},
};

}  // namespace

int PortLockHolder(const std::string& path, const std::string& locksFile) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  // A line reads "1: FLOCK  ADVISORY  WRITE 4242 00:19:7 0 EOF" (a waiting lock has a "->"
  // after its number); the file is named by its device's major:minor in hex and its inode.
  std::ifstream locks(locksFile);
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    int pid = 0;
    fields >> number >> kind;
    if (kind == "->") fields >> kind;
    fields >> mode >> access >> pid >> file;
    if (kind != "FLOCK" || pid <= 0) continue;
    // Major and minor are printed with two hex digits at least; compare them as numbers.
    unsigned fileMajor = 0, fileMinor = 0;
    unsigned long inode = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream id(file);
    id >> std::hex >> fileMajor >> colon1 >> fileMinor >> colon2 >> std::dec >> inode;
    if (colon1 == ':' && colon2 == ':' && fileMajor == major(status.st_dev) &&
        fileMinor == minor(status.st_dev) && inode == status.st_ino) {
      return pid;
    }
  }
  return 0;
}

OpenFailure DescribeOpenFailure(const std::string& path, int error) {
  OpenFailure failure{OpenFailureReason::NotSerial, 0};
  for (const ErrorReason& row : kErrorReasons) {
    if (row.error == error) failure.reason = row.reason;
  }
  if (failure.reason == OpenFailureReason::Busy) failure.holderPid = PortLockHolder(path);
  return failure;
}

}  // namespace kv8::platform
