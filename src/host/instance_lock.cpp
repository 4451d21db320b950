#include "host/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace host {

std::string InstanceLock::LockFilePath(std::string_view name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (!dir || !*dir) dir = std::getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  std::string path = std::string(dir) + "/vngame-";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : name) {
    auto b = uint8_t(c);
    bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                 b == '_' || b == '.';
    if (plain) {
      path += c;
    } else {
      path += '%';
      path += kHex[b >> 4];
      path += kHex[b & 15];
    }
  }
  return path + ".lock";
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(std::string_view name) {
  Release();
  std::string path = LockFilePath(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::kUnavailable;
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? Result::kAlreadyRunning : Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kAcquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock; the file stays so that no unlink races a new holder
  fd_ = -1;
}

}  // namespace host
