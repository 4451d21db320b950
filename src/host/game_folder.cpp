#include "host/game_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/encoding.h"
#include "host/text_codec.h"

namespace host {
namespace {

std::string g_root = ".";
long g_failAfter = -1;
bool g_killAtFault = false;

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

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    size_t chunk = n - done;
    if (g_failAfter >= 0) {
      if (size_t(g_failAfter) <= done) {
        if (g_killAtFault) ::_exit(137);
        return false;
      }
      if (done + chunk > size_t(g_failAfter)) chunk = size_t(g_failAfter) - done;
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

void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

mode_t ProcessUmask() {
  static const mode_t mask = [] {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}

constexpr char kTemporaryPrefix[] = ".save-";

}  // namespace

void SetGameFolder(std::string root) { g_root = root.empty() ? "." : std::move(root); }
const std::string& GameFolder() { return g_root; }
void SetWriteFaultForTesting(long failAfterBytes, bool killProcess) {
  g_failAfter = failAfterBytes;
  g_killAtFault = killProcess;
}

bool ResolveGamePath(std::string_view gamePath, std::string* diskPath, bool mayBeMissing) {
  std::vector<std::string> parts;
  if (!SplitGamePath(gamePath, &parts)) return false;
  std::string cur = g_root;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string found;
    if (MatchEntry(cur, parts[i], &found)) {
      cur += "/" + found;
    } else if (mayBeMissing && i + 1 == parts.size()) {
      cur += "/" + parts[i];
    } else {
      return false;
    }
  }
  *diskPath = cur;
  return true;
}

bool IsSafeGamePath(std::string_view gamePath) {
  std::vector<std::string> parts;
  return SplitGamePath(gamePath, &parts);
}

bool GameFileExists(std::string_view gamePath) {
  std::string p;
  return ResolveGamePath(gamePath, &p);
}

ReadResult ReadGameFileLimited(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>* out) {
  out->clear();
  std::string p;
  if (!ResolveGamePath(gamePath, &p)) return ReadResult::kMissing;
  int fd = ::open(p.c_str(), O_RDONLY);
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

bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, std::vector<uint8_t>* out) {
  out->clear();
  std::string p;
  if (!ResolveGamePath(gamePath, &p)) return false;
  int fd = ::open(p.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset > uint64_t(st.st_size)) {
    ::close(fd);
    return false;
  }
  uint64_t left = uint64_t(st.st_size) - offset;
  // Into the caller's vector, whose memory a caller that reads file after
  // file keeps.
  std::vector<uint8_t>& data = *out;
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

bool WriteGameFileReplacing(std::string_view gamePath, std::span<const uint8_t> data) {
  std::string target;
  if (!ResolveGamePath(gamePath, &target, true)) return false;
  size_t slash = target.rfind('/');
  std::string dir = target.substr(0, slash);
  std::string tmp = dir + "/" + kTemporaryPrefix + "XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  struct stat old;
  mode_t mode = ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : (0666 & ~ProcessUmask());
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(dir);
  return true;
}

void RemoveStaleTemporaryFiles(std::string_view gameFolder) {
  std::string dir;
  if (!ResolveGamePath(gameFolder, &dir)) return;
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
  std::string a, b;
  if (!ResolveGamePath(from, &a) || !ResolveGamePath(to, &b, true) || Exists(b)) return false;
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

bool CreateGameFolder(std::string_view gamePath) {
  std::string p;
  if (!ResolveGamePath(gamePath, &p, true)) return false;
  if (::mkdir(p.c_str(), 0755) == 0) return true;
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyGameFile(std::string_view from, std::string_view to) {
  std::vector<uint8_t> data;
  return ReadGameFile(from, &data) && WriteGameFileReplacing(to, data);
}

}  // namespace host
