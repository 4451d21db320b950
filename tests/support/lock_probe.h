// Looks at the game folder's lock from outside, as another copy would: the
// first byte of the lock file is held while a copy runs, the second until it
// has let the folder go.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace testsupport {

inline constexpr off_t kRunningByte = 0;

// Whether some open file holds a lock on the byte of the lock file.
inline bool LockByteHeld(const std::string& lockFile, off_t byte) {
  const int fd = ::open(lockFile.c_str(), O_RDWR);
  struct flock range{};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  const bool held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
  if (fd >= 0) ::close(fd);
  return held;
}

}  // namespace testsupport
