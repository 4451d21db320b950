// Access to the files of the game folder. Every data path is relative to the
// game folder and written with backslashes in the build's encoding. Each
// component is matched without regard to ASCII case (the spelling on disk is
// kept); absolute paths, drive letters and ".." are refused, so a name taken
// from data never leaves the game folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/write_answer.h"

namespace host {

// The game folder: the current working directory unless a test sets another.
void SetGameFolder(std::string root);
const std::string& GameFolder();

// Resolves a game path to a path on disk. With mayBeMissing the last
// component need not exist (its parent must); it then keeps the given
// spelling. False when the path is refused or not found. A queued write of
// the file (QueueGameFileReplacing) is waited for, so that the file on disk
// is as the program last wrote it.
bool ResolveGamePath(std::string_view gamePath, std::string* diskPath, bool mayBeMissing = false);

// Opens a game file as a stream with an fopen mode. A mode that writes ("w",
// "a", "r+" and the like) may make the file (its folder must exist) and
// never opens it through a link, so that no file outside the game folder is
// made or written by a link's name. Null when refused or not opened.
std::FILE* OpenGameFileStream(std::string_view gamePath, const char* mode);

// Reads and existence checks see the bytes of a queued write of the file.
bool GameFileExists(std::string_view gamePath);
// True when the game path names a file that can be opened for reading (a
// folder of that name cannot).
bool CanReadGameFile(std::string_view gamePath);
// True when a game path names something inside the game folder: not empty,
// no leading separator, no drive letter and no "..".
bool IsSafeGamePath(std::string_view gamePath);

// The most a reader takes in one piece unless it names its own limit.
inline constexpr size_t kDefaultReadLimit = size_t(64) << 20;
enum class ReadResult { kRead, kMissing, kUnreadable, kTooLarge };
// Reads a whole file of at most maxBytes; out is empty unless kRead.
ReadResult ReadGameFileLimited(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>* out);
// The same as a yes or no: false (and out empty) when the file is missing,
// cannot be read or is larger than maxBytes.
bool ReadGameFile(std::string_view gamePath, std::vector<uint8_t>* out, size_t maxBytes = kDefaultReadLimit);
// Bytes read from files into memory that a reader keeps from read to read:
// growing it leaves the new bytes unset, for the read that writes over them.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using FileBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;
// Reads up to maxBytes from offset on (fewer at the end of the file); false
// (and out empty) when the file cannot be read or offset lies past its end.
bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, std::vector<uint8_t>* out);
// What tells a file on disk from every other file and from itself before a
// change, without reading it: a replacing write makes a new file, and a
// write in place moves its times or its size.
struct GameFileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const GameFileStamp&) const = default;
};
// The same read into bytes a reader keeps from file to file; with a stamp,
// also the stamp of the file the bytes came from as it was when the read
// began, and false (out empty) when a write of the file is queued (its bytes
// have no file yet).
bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, FileBytes* out,
                       GameFileStamp* stamp = nullptr);
// The stamp of a game file as it is now; false when it cannot be read or a
// write of it is queued.
bool StampGameFile(std::string_view gamePath, GameFileStamp* stamp);
// Replaces a file as a whole: the data goes to a temporary file in the same
// folder, is flushed and synced, then renamed over the old file, whose mode
// the new one keeps (a new file gets the usual mode under the umask). Any
// failure leaves the old file untouched and returns false. The queued writes
// are done first, so that the writes reach the disk in the program's order.
// The folders of the path that are missing are made (the player may have
// removed sav while the game ran).
bool WriteGameFileReplacing(std::string_view gamePath, std::span<const uint8_t> data);
// The same replacing write for a writer that needs no answer at once: the
// bytes are handed to a thread that writes queued files one after another in
// order, and the call returns at once; the thread makes the folders that are
// missing when it writes. False (nothing queued) when the path is refused.
// When the write fails later, onFailure runs on the game's thread at the next
// queued write, the next report of failed writes or the next wait for the
// queue. Until the write is done, the file's readers here are given the
// queued bytes.
// A caller that waits for the answer without stopping (a save screen that
// goes on drawing) passes `answer`, which is set when the write is done.
bool QueueGameFileReplacing(std::string_view gamePath, std::vector<uint8_t> data,
                            std::function<void()> onFailure = {}, std::shared_ptr<WriteAnswer> answer = nullptr);
// Waits until every queued write is done, then runs the failure handlers of
// those that failed. Everything here that needs the files on disk as the
// program wrote them (replacing writes, setting files aside, removing stale
// temporary files, another game folder, the fault seam) waits so first, and so
// does the program's end.
void WaitForQueuedWrites();
// Runs the failure handlers of the queued writes that failed so far, on this
// thread, without waiting for the others (the main loop asks after every frame).
void ReportFailedQueuedWrites();
// Temporary files of WriteGameFileReplacing are named .save-XXXXXX in the
// target's folder; one left by an interrupted run is removed by this, called
// at start (while no save of this run can be under way).
void RemoveStaleTemporaryFiles(std::string_view gameFolder);
// Renames a file without ever replacing one: false when the target exists
// or the rename fails, and the file then stays where it was.
bool MoveGameFileAside(std::string_view from, std::string_view to);
// Keeps a file that cannot be used out of the way of the next write: renames
// it to stem, or to stem1 .. stem9 when that name is taken, so that a copy set
// aside earlier is never replaced. False when no name was free or the rename
// failed; the file then stays where it was.
bool SetGameFileAside(std::string_view from, std::string_view stem);
// Creates a folder and those above it that are missing; true when it exists afterwards.
bool CreateGameFolder(std::string_view gamePath);
// Copies a file, replacing the target as WriteGameFileReplacing does.
bool CopyGameFile(std::string_view from, std::string_view to);

// Test seam: make the next replacing writes fail after this many bytes
// (-1 switches the fault off); with killProcess the process ends there at
// once, as a kill would end it, leaving the temporary file behind.
void SetWriteFaultForTesting(long failAfterBytes, bool killProcess = false);
// Test seam: while paused, the queued writes wait (WaitForQueuedWrites and
// everything that waits for the queue end the pause).
void PauseQueuedWritesForTesting(bool paused);

}  // namespace host
