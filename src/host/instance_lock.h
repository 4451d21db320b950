// The single-instance lock: a named lock that a second running copy of the
// game cannot take. It is an exclusive advisory lock on a file in the user's
// runtime folder (or the temporary folder) named after the lock's name, so it
// goes away with the process however the process ends.
#pragma once

#include <string>
#include <string_view>

namespace host {

class InstanceLock {
 public:
  enum class Result { kAcquired, kAlreadyRunning, kUnavailable };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // name is in the build's encoding; bytes other than letters, digits, '-',
  // '_' and '.' are written into the file name as %XX.
  Result Acquire(std::string_view name);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // The file that stands for a name (for tests and diagnostics).
  static std::string LockFilePath(std::string_view name);

 private:
  int fd_ = -1;
};

}  // namespace host
