#include "host/game_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/encoding.h"
#include "host/file_writer.h"
#include "host/text_codec.h"

namespace host {
namespace {

std::string g_root = ".";

bool IsAsciiCaseEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = uint8_t(a[i]), y = uint8_t(b[i]);
    if (x >= 'A' && x <= 'Z') x = uint8_t(x + 32);
    if (y >= 'A' && y <= 'Z') y = uint8_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Splits a game path into its components, refusing what could leave the folder.
bool SplitGamePath(std::string_view path, std::vector<std::string>* parts) {
  if (path.empty()) return false;
  if (path[0] == '\\' || path[0] == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    // The second byte of a two-byte character may be 0x5C, the backslash:
    // only a separator that starts a character splits the path.
    size_t end = start;
    while (end < path.size() && path[end] != '\\' && path[end] != '/') {
      end += (enc::IsLeadByte(uint8_t(path[end])) && end + 1 < path.size()) ? 2 : 1;
    }
    std::string_view c = path.substr(start, end - start);
    if (c.find(':') != std::string_view::npos || c.find('\0') != std::string_view::npos) return false;
    if (c == "..") return false;
    if (!c.empty() && c != ".") parts->push_back(ToUtf8(c));
    start = end + 1;
  }
  return !parts->empty();
}

// Finds the entry of dir whose name matches c without regard to ASCII case.
bool MatchEntry(const std::string& dir, const std::string& c, std::string* found) {
  std::string exact = dir + "/" + c;
  if (Exists(exact)) {
    *found = c;
    return true;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (IsAsciiCaseEqual(e->d_name, c)) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

// Only regular files and folders are game files: a named pipe, a device or a
// socket in their place would block or never end, so it counts as missing.
bool IsFileOrFolder(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// What of a game path may be missing on disk: nothing, the last component,
// or every component (a write makes the folders it needs).
enum class Missing { kNothing, kLast, kAny };

bool ResolveOnDisk(std::string_view gamePath, std::string* diskPath, Missing missing) {
  std::vector<std::string> parts;
  if (!SplitGamePath(gamePath, &parts)) return false;
  std::string cur = g_root;
  bool found = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string entry;
    // Below a missing folder nothing can be found: the given spelling is kept.
    if (found && MatchEntry(cur, parts[i], &entry)) {
      cur += "/" + entry;
      continue;
    }
    found = false;
    const bool last = i + 1 == parts.size();
    if (missing == Missing::kNothing || (missing == Missing::kLast && !last)) return false;
    cur += "/" + parts[i];
  }
  if (!IsFileOrFolder(cur)) return false;
  *diskPath = cur;
  return true;
}
bool ResolveOnDisk(std::string_view gamePath, std::string* diskPath, bool mayBeMissing) {
  return ResolveOnDisk(gamePath, diskPath, mayBeMissing ? Missing::kLast : Missing::kNothing);
}

// The writer of QueueGameFileReplacing, made at the first write handed to
// it and kept to the end (threads that read files may still ask it what
// waits). A child process made by fork has none of its parent's threads: it
// makes a writer of its own and leaves the parent's alone.
std::mutex g_writerMutex;
std::atomic<FileWriter*> g_writer{nullptr};

FileWriter* ProcessWriter(bool make) {
  FileWriter* writer = g_writer.load(std::memory_order_acquire);
  if (writer || !make) return writer;
  std::lock_guard lock(g_writerMutex);
  if (!g_writer.load()) {
    static const bool forgottenInChildren = ::pthread_atfork(nullptr, nullptr, [] { g_writer = nullptr; }) == 0;
    (void)forgottenInChildren;
    g_writer.store(new FileWriter, std::memory_order_release);
  }
  return g_writer.load();
}

// The program's end waits for the writes still queued.
struct DrainAtEnd {
  ~DrainAtEnd() { WaitForQueuedWrites(); }
} g_drainAtEnd;

// The disk path that a write of gamePath goes to, and whether a write of it
// is queued: the name as the queued write has it when the file is not on
// disk yet and differs from the queued one only in case, as it would once
// the write is done.
struct Target {
  std::string disk;
  std::shared_ptr<const std::vector<uint8_t>> queued;
};
bool FindTarget(std::string_view gamePath, FileWriter* writer, Target* t) {
  if (!ResolveOnDisk(gamePath, &t->disk, Missing::kAny)) return false;
  if (!writer || writer->Idle()) return true;
  t->queued = writer->Find(t->disk);
  if (!t->queued && !Exists(t->disk)) t->queued = writer->Find(t->disk, true, &t->disk);
  return true;
}

// The bytes of a queued write of gamePath, or null.
std::shared_ptr<const std::vector<uint8_t>> QueuedBytes(std::string_view gamePath,
                                                        FileWriter* writer = ProcessWriter(false)) {
  if (!writer || writer->Idle()) return nullptr;
  Target t;
  return FindTarget(gamePath, writer, &t) ? t.queued : nullptr;
}

}  // namespace

void SetGameFolder(std::string root) {
  WaitForQueuedWrites();
  g_root = root.empty() ? "." : std::move(root);
}
const std::string& GameFolder() { return g_root; }
void SetWriteFaultForTesting(long failAfterBytes, bool killProcess) {
  WaitForQueuedWrites();
  SetReplaceFaultForTesting(failAfterBytes, killProcess);
}

bool ResolveGamePath(std::string_view gamePath, std::string* diskPath, bool mayBeMissing) {
  // Whoever opens the file on disk sees it as the program last wrote it.
  if (FileWriter* writer = ProcessWriter(false); writer && QueuedBytes(gamePath, writer)) writer->Wait();
  return ResolveOnDisk(gamePath, diskPath, mayBeMissing);
}

std::FILE* OpenGameFileStream(std::string_view gamePath, const char* mode) {
  if (!mode) return nullptr;
  const bool both = std::strchr(mode, '+') != nullptr;
  int flags = both ? O_RDWR : O_WRONLY;
  if (mode[0] == 'r')
    flags = both ? O_RDWR : O_RDONLY;
  else if (mode[0] == 'w')
    flags |= O_CREAT | O_TRUNC;
  else if (mode[0] == 'a')
    flags |= O_CREAT | O_APPEND;
  else
    return nullptr;
  if ((flags & O_ACCMODE) != O_RDONLY) flags |= O_NOFOLLOW;
  std::string disk;
  if (!ResolveGamePath(gamePath, &disk, (flags & O_CREAT) != 0)) return nullptr;
  const int fd = ::open(disk.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) ::close(fd);
  return stream;
}

bool IsSafeGamePath(std::string_view gamePath) {
  std::vector<std::string> parts;
  return SplitGamePath(gamePath, &parts);
}

bool GameFileExists(std::string_view gamePath) {
  std::string p;
  return QueuedBytes(gamePath) || ResolveOnDisk(gamePath, &p, false);
}

bool CanReadGameFile(std::string_view gamePath) {
  if (QueuedBytes(gamePath)) return true;
  std::string p;
  if (!ResolveOnDisk(gamePath, &p, false)) return false;
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

ReadResult ReadGameFileLimited(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>* out) {
  out->clear();
  if (const auto queued = QueuedBytes(gamePath)) {
    if (queued->size() > maxBytes) return ReadResult::kTooLarge;
    *out = *queued;
    return ReadResult::kRead;
  }
  std::string p;
  if (!ResolveOnDisk(gamePath, &p, false)) return ReadResult::kMissing;
  // Never waits for a writer should a pipe take the file's place meanwhile.
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadResult::kTooLarge;
  }
  std::vector<uint8_t> data(size_t(st.st_size));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t r = ::read(fd, data.data() + done, data.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  ::close(fd);
  if (done != data.size()) return ReadResult::kUnreadable;
  *out = std::move(data);
  return ReadResult::kRead;
}

bool ReadGameFile(std::string_view gamePath, std::vector<uint8_t>* out, size_t maxBytes) {
  return ReadGameFileLimited(gamePath, maxBytes, out) == ReadResult::kRead;
}

namespace {

GameFileStamp StampOf(const struct stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
          int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

template <class Bytes>
bool ReadRangeInto(std::string_view gamePath, uint64_t offset, size_t maxBytes, Bytes* out, GameFileStamp* stamp) {
  if (const auto queued = QueuedBytes(gamePath)) {
    out->clear();
    if (stamp) return false;
    if (offset > queued->size()) return false;
    const size_t n = std::min(size_t(queued->size() - offset), maxBytes);
    out->assign(queued->begin() + ptrdiff_t(offset), queued->begin() + ptrdiff_t(offset + n));
    return true;
  }
  std::string p;
  int fd = -1;
  struct stat st;
  if (!ResolveOnDisk(gamePath, &p, false) || (fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0 ||
      ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset > uint64_t(st.st_size)) {
    if (fd >= 0) ::close(fd);
    out->clear();
    return false;
  }
  if (stamp) *stamp = StampOf(st);
  uint64_t left = uint64_t(st.st_size) - offset;
  // Into the caller's vector, whose memory a caller that reads file after
  // file keeps; what it held is not cleared first, so that a vector of plain
  // bytes sets only those past its last size before the read writes them.
  Bytes& data = *out;
  data.resize(size_t(left < maxBytes ? left : maxBytes));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t r = ::pread(fd, data.data() + done, data.size() - done, off_t(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  ::close(fd);
  if (done != data.size()) {
    data.clear();
    return false;
  }
  return true;
}

}  // namespace

bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, std::vector<uint8_t>* out) {
  return ReadRangeInto(gamePath, offset, maxBytes, out, nullptr);
}

bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, FileBytes* out,
                       GameFileStamp* stamp) {
  return ReadRangeInto(gamePath, offset, maxBytes, out, stamp);
}

bool StampGameFile(std::string_view gamePath, GameFileStamp* stamp) {
  if (QueuedBytes(gamePath)) return false;
  std::string p;
  struct stat st;
  if (!ResolveOnDisk(gamePath, &p, false) || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *stamp = StampOf(st);
  return true;
}

bool WriteGameFileReplacing(std::string_view gamePath, std::span<const uint8_t> data) {
  WaitForQueuedWrites();
  std::string target;
  return ResolveOnDisk(gamePath, &target, Missing::kAny) && ReplaceDiskFile(target, data);
}

bool QueueGameFileReplacing(std::string_view gamePath, std::vector<uint8_t> data, std::function<void()> onFailure,
                            std::shared_ptr<WriteAnswer> answer) {
  FileWriter* writer = ProcessWriter(true);
  Target t;
  if (!FindTarget(gamePath, writer, &t)) return false;
  writer->Queue(std::move(t.disk), std::move(data), std::move(onFailure), std::move(answer));
  writer->RunFailureHandlers();
  return true;
}

void WaitForQueuedWrites() {
  if (FileWriter* writer = ProcessWriter(false)) writer->Drain();
}

void ReportFailedQueuedWrites() {
  if (FileWriter* writer = ProcessWriter(false)) writer->RunFailureHandlers();
}

void PauseQueuedWritesForTesting(bool paused) { ProcessWriter(true)->PauseForTesting(paused); }

void RemoveStaleTemporaryFiles(std::string_view gameFolder) {
  WaitForQueuedWrites();
  std::string dir;
  if (!ResolveOnDisk(gameFolder, &dir, false)) return;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const size_t prefix = sizeof kTemporaryPrefix - 1;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix + 6 && name.substr(0, prefix) == kTemporaryPrefix) {
      std::string path = dir + "/" + e->d_name;
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
  }
  ::closedir(d);
}

bool MoveGameFileAside(std::string_view from, std::string_view to) {
  WaitForQueuedWrites();
  std::string a, b;
  if (!ResolveOnDisk(from, &a, false) || !ResolveOnDisk(to, &b, true) || Exists(b)) return false;
  // A hard link never replaces an existing name; where links are not
  // supported, the name was just checked to be free.
  if (::link(a.c_str(), b.c_str()) == 0) {
    if (::unlink(a.c_str()) == 0) return true;
    ::unlink(b.c_str());
    return false;
  }
  if (errno == EEXIST) return false;
  return ::rename(a.c_str(), b.c_str()) == 0;
}

bool SetGameFileAside(std::string_view from, std::string_view stem) {
  if (MoveGameFileAside(from, stem)) return true;
  for (char n = '1'; n <= '9'; ++n)
    if (MoveGameFileAside(from, std::string(stem) + n)) return true;
  return false;
}

bool CreateGameFolder(std::string_view gamePath) {
  std::string p;
  return ResolveOnDisk(gamePath, &p, Missing::kAny) && MakeDiskFolders(p + "/");
}

bool CopyGameFile(std::string_view from, std::string_view to) {
  std::vector<uint8_t> data;
  return ReadGameFile(from, &data) && WriteGameFileReplacing(to, data);
}

}  // namespace host
