#include "host/instance_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "host/game_folder.h"

// Locks of an open file rather than of the process (so that two locks taken
// in one process exclude each other too); elsewhere the process's own.
#ifndef F_OFD_SETLK
#define F_OFD_SETLK F_SETLK
#endif

namespace host {
namespace {

// Two bytes of the file are locked: the first while the copy runs, the
// second until it lets the folder go. A copy that holds only the second is
// ending.
constexpr off_t kRunningByte = 0;
constexpr off_t kFolderByte = 1;

enum class Lock { kTaken, kHeldByAnother, kFailed };

Lock LockByte(int fd, off_t byte, short type) {
  struct flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, &range);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return Lock::kTaken;
  return errno == EAGAIN || errno == EACCES ? Lock::kHeldByAnother : Lock::kFailed;
}

std::string LockGamePath(std::string_view name) {
  std::string path = "sav\\";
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

// The lock file is made so that whoever may write its folder may lock it:
// the folder's group and others get write access to it when they have it to
// the folder, and the file goes to the folder's group. Whoever owns it widens
// a file made narrower by an earlier copy.
void ShareWithFolderWriters(int fd, const std::string& path) {
  struct stat file, folder;
  const std::string dir = path.substr(0, path.rfind('/'));
  if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid() || ::stat(dir.c_str(), &folder) != 0) return;
  if (file.st_gid != folder.st_gid && (folder.st_mode & S_IWGRP)) (void)::fchown(fd, uid_t(-1), folder.st_gid);
  const mode_t wanted = (file.st_mode & 07777) | S_IRUSR | S_IWUSR | (folder.st_mode & (S_IWGRP | S_IWOTH)) |
                        ((folder.st_mode & S_IWGRP) ? S_IRGRP : 0) | ((folder.st_mode & S_IWOTH) ? S_IROTH : 0);
  if (wanted != (file.st_mode & 07777)) (void)::fchmod(fd, wanted);
}

// Opens the lock file for reading and writing, making it when it is
// missing; never through a link, and only a regular file. -1 with the
// result when it cannot be had.
int OpenLockFile(const std::string& path, InstanceLock::Result* failure) {
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
  // An existing file is opened without O_CREAT, which a folder that others
  // may write and that keeps its files to their owners would refuse.
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags);
  if (fd < 0) {
    // A folder that refuses a new file, or that cannot be looked into: this
    // copy cannot write there at all. Whatever stands in the lock's place
    // and cannot be opened (another user's file, a folder, a link) blocks it.
    const int why = errno;
    struct stat st;
    const bool refusedHere = why == EACCES || why == EPERM || why == EROFS || why == ENOENT;
    const bool nothingThere = ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == EACCES);
    *failure = refusedHere && nothingThere ? InstanceLock::Result::kUnavailable : InstanceLock::Result::kBlocked;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *failure = InstanceLock::Result::kBlocked;
    return -1;
  }
  ShareWithFolderWriters(fd, path);
  return fd;
}

}  // namespace

std::string InstanceLock::LockFilePath(std::string_view name) {
  const std::string gamePath = LockGamePath(name);
  std::string disk;
  if (ResolveGamePath(gamePath, &disk, true)) return disk;
  return GameFolder() + "/sav/" + gamePath.substr(4);
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(std::string_view name, uint32_t waitForEndingMs) {
  Release();
  waited_ = false;
  CreateGameFolder("sav");
  Result failure = Result::kBlocked;
  const int fd = OpenLockFile(LockFilePath(name), &failure);
  if (fd < 0) return failure;
  const auto refuse = [fd](Lock lock) {
    ::close(fd);
    return lock == Lock::kHeldByAnother ? Result::kAlreadyRunning : Result::kBlocked;
  };
  if (Lock running = LockByte(fd, kRunningByte, F_WRLCK); running != Lock::kTaken) return refuse(running);
  // Nobody runs here; a copy that is ending may still write its files.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitForEndingMs);
  Lock folder;
  while ((folder = LockByte(fd, kFolderByte, F_WRLCK)) == Lock::kHeldByAnother &&
         std::chrono::steady_clock::now() < deadline) {
    waited_ = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (folder != Lock::kTaken) return refuse(folder);
  fd_ = fd;
  return Result::kAcquired;
}

void InstanceLock::MarkEnding() {
  if (fd_ >= 0) LockByte(fd_, kRunningByte, F_UNLCK);
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the locks; the file stays so that no unlink races a new holder
  fd_ = -1;
}

}  // namespace host
