#include "host/instance_lock.h"

#include <fcntl.h>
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
  const std::string path = LockFilePath(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Result::kUnavailable;
  const auto refuse = [fd](Lock lock) {
    ::close(fd);
    return lock == Lock::kHeldByAnother ? Result::kAlreadyRunning : Result::kUnavailable;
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
