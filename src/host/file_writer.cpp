/*
 * Replaces files by way of a temporary neighbour, and runs such replacements on one thread fed by
 * a queue. Queue adds a job and records its bytes by target in pending_, where Find sees them
 * until Run has finished the last job of that target. One mutex guards the queue, the map, the
 * flags and the failed handlers, and Run gives it up while it writes. Handlers of failed jobs
 * collect in failed_ until a caller of RunFailureHandlers or Drain runs them.
 */
#include "host/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "base/ascii.h"

namespace host {
namespace {

std::atomic<long> g_failAfter{-1};
std::atomic<bool> g_killAtFault{false};

// The fault limit counts from the start of each call: with a limit of 10 and 25 bytes, 10 are
// written and the next round fails, while 10 bytes or fewer succeed.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  const long failAfter = g_failAfter.load();
  size_t done = 0;
  while (done < n) {
    size_t chunk = n - done;
    if (failAfter >= 0) {
      if (size_t(failAfter) <= done) {
        if (g_killAtFault.load()) ::_exit(137);
        return false;
      }
      if (done + chunk > size_t(failAfter)) chunk = size_t(failAfter) - done;
    }
    ssize_t w = ::write(fd, p + done, chunk);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(w);
  }
  return true;
}

// Makes the rename itself last through a crash. The new file is already in place by then, so a
// failure here is not reported.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Reading the umask means setting it for a moment: done once, before a
// writer thread can create files at the same time.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}

// Two disk paths of one folder whose last components differ at most in ASCII case.
bool SameFileAnyCase(std::string_view a, std::string_view b) {
  const size_t slash = a.rfind('/');
  if (a.size() != b.size() || slash == std::string_view::npos || b.rfind('/') != slash) return false;
  if (a.substr(0, slash) != b.substr(0, slash)) return false;
  for (size_t i = slash + 1; i < a.size(); ++i)
    if (base::AsciiLower(a[i]) != base::AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

void SetReplaceFaultForTesting(long failAfterBytes, bool killProcess) {
  g_failAfter = failAfterBytes;
  g_killAtFault = killProcess;
}

bool MakeDiskFolders(const std::string& path) {
  // Starts at 1 to skip the root's slash: "/a/b/c" makes "/a", then "/a/b".
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  const size_t slash = path.rfind('/');
  // EEXIST also comes for a plain file of that name, so the parent is checked to be a folder.
  return slash == std::string::npos || (::stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool ReplaceDiskFile(const std::string& target, std::span<const uint8_t> data) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  std::string tmp = dir + "/" + kTemporaryPrefix + "XXXXXX";
  int fd = ::mkstemp(tmp.data());
  // A folder removed since the game started is made again.
  if (fd < 0 && errno == ENOENT && MakeDiskFolders(target)) {
    // mkstemp may have overwritten the pattern, so it is built afresh.
    tmp = dir + "/" + kTemporaryPrefix + "XXXXXX";
    fd = ::mkstemp(tmp.data());
  }
  if (fd < 0) return false;
  struct stat old;
  // mkstemp creates the file with mode 0600, so the mode has to be set; under a umask of 022 a new
  // file gets 0644.
  mode_t mode = ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : (0666 & ~ProcessUmask());
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  // Closes even after a failure, so that the descriptor is not leaked.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(dir);
  return true;
}

FileWriter::FileWriter() {
  ProcessUmask();
  thread_ = std::thread([this] { Run(); });
}

FileWriter::~FileWriter() {
  Drain();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FileWriter::Queue(std::string target, std::vector<uint8_t> data, FailureHandler onFailure,
                       std::shared_ptr<WriteAnswer> answer) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
  {
    std::lock_guard lock(mutex_);
    Pending& pending = pending_[target];
    pending.data = bytes;
    // Run takes a job off the queue before writing it, so a write under way is never altered.
    // Targets A, A, B give two jobs; A, B, A give three.
    if (!queue_.empty() && queue_.back().target == target) {
      // The last write waiting is of the same file: this one takes its place,
      // and the order of the writes of other files stays as it was.
      queue_.back().data = std::move(bytes);
      queue_.back().onFailure = std::move(onFailure);
    } else {
      ++pending.writes;
      queue_.push_back({std::move(target), std::move(bytes), std::move(onFailure), {}});
    }
    // A replaced write's handler is dropped, but its answers stay and get the result of the write
    // that took its place.
    if (answer) queue_.back().answers.push_back(std::move(answer));
  }
  wake_.notify_one();
}

std::shared_ptr<const std::vector<uint8_t>> FileWriter::Find(std::string_view target, bool anyCase,
                                                             std::string* queuedAs) const {
  std::lock_guard lock(mutex_);
  auto found = pending_.find(target);
  if (found == pending_.end() && anyCase) {
    for (found = pending_.begin(); found != pending_.end(); ++found)
      if (SameFileAnyCase(found->first, target)) break;
  }
  if (found == pending_.end()) return nullptr;
  if (queuedAs) *queuedAs = found->first;
  return found->second.data;
}

bool FileWriter::Idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !busy_;
}

void FileWriter::Wait() {
  std::unique_lock lock(mutex_);
  // A paused thread would never empty the queue, and the wait below would not end.
  paused_ = false;
  wake_.notify_one();
  finished_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FileWriter::Drain() {
  Wait();
  RunFailureHandlers();
}

void FileWriter::RunFailureHandlers() {
  std::vector<FailureHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers.swap(failed_);
  }
  // Called without the lock, so a handler may itself queue a write.
  for (FailureHandler& handler : handlers) handler();
}

void FileWriter::PauseForTesting(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  wake_.notify_one();
}

void FileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || (!paused_ && !queue_.empty()); });
    if (queue_.empty()) return;  // stopping, and everything is written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    const bool ok = ReplaceDiskFile(job.target, *job.data);
    lock.lock();
    busy_ = false;
    auto pending = pending_.find(job.target);
    // If A is queued again while A is being written, the count goes from 2 to 1 and Find still
    // gives the newer bytes.
    if (pending != pending_.end() && --pending->second.writes == 0) pending_.erase(pending);
    if (!ok && job.onFailure) failed_.push_back(std::move(job.onFailure));
    for (const auto& answer : job.answers) answer->Set(ok ? WriteState::kWritten : WriteState::kFailed);
    if (queue_.empty()) finished_.notify_all();
  }
}

}  // namespace host
