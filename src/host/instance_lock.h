// The single-instance lock: the game folder belongs to one running copy of
// the game. It is an advisory lock on a file in the folder's sav, named after
// the lock's name, held for the program's life, so it goes away with the
// process however the process ends. A copy that is ending (its window gone,
// its last files still being written) says so; a copy started then waits
// until the ending one has let the folder go instead of being refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class InstanceLock {
 public:
  // kBlocked: the lock cannot be taken although the folder may be written
  // (another user's lock file that this one cannot open for writing, a
  // folder or a link in its place, a file system without locks): it counts
  // as held by another copy. kUnavailable: the folder takes no lock file (it
  // cannot be written by this user, or not at all), and so no other file of
  // this copy either.
  enum class Result { kAcquired, kAlreadyRunning, kBlocked, kUnavailable };
  // How long a start waits at most for an ending copy.
  static constexpr uint32_t kEndingWaitMs = 10000;

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // name is in the build's encoding; bytes other than letters, digits, '-',
  // '_' and '.' are written into the file name as %XX. kAlreadyRunning when
  // another copy runs in the folder, or when an ending one still holds it
  // after waitForEndingMs. The lock file is never made or opened through a
  // link.
  Result Acquire(std::string_view name, uint32_t waitForEndingMs = kEndingWaitMs);
  // The copy is ending: from now on a start waits for Release.
  void MarkEnding();
  void Release();
  bool Held() const { return fd_ >= 0; }
  // Acquire had to wait for an ending copy (which may have written the
  // files of the folder after this copy read them).
  bool WaitedForEndingCopy() const { return waited_; }

  // The file that stands for a name, in the game folder's sav (for tests and
  // diagnostics).
  static std::string LockFilePath(std::string_view name);

 private:
  int fd_ = -1;
  bool waited_ = false;
};

}  // namespace host
