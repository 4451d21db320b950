// Replacing writes of files on disk, and a thread of their own that does
// them in order while the frame goes on. A replacing write puts the bytes in
// a temporary file of the target's folder, syncs it, renames it over the
// target and syncs the folder: a crash at any point leaves the old file or
// the new one whole. The writer does the writes handed to it one after
// another in the order they came, so what stands on disk after a crash is
// always what the program had written up to some point; a write handed over
// right after one of the same file that has not started yet takes its place.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/write_answer.h"

namespace host {

// The temporary files of a replacing write are named this and six more
// characters, in the target's folder.
inline constexpr char kTemporaryPrefix[] = ".save-";

// Replaces the file at the disk path target as a whole; the new file keeps
// the old one's mode (a new file gets the usual mode under the umask). Any
// failure leaves the old file untouched and returns false.
// The folders that a write of target needs and that are missing are made
// first.
bool ReplaceDiskFile(const std::string& target, std::span<const uint8_t> data);
// Makes the missing folders above the last component of a disk path (a path
// ending in '/' names a folder, which is made too); true when they all exist.
bool MakeDiskFolders(const std::string& path);
// The fault of SetWriteFaultForTesting (host/game_folder.h), set only while
// no write is under way.
void SetReplaceFaultForTesting(long failAfterBytes, bool killProcess);

class FileWriter {
 public:
  // Runs on the thread that drains the writer or asks for the handlers, never
  // on the writer's own thread.
  using FailureHandler = std::function<void()>;

  FileWriter();
  // Drains: every write handed over is done when it returns.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Hands over a replacing write of target; onFailure is kept for the case
  // that the write fails, and answer (when given) is set when it is done.
  void Queue(std::string target, std::vector<uint8_t> data, FailureHandler onFailure = {},
             std::shared_ptr<WriteAnswer> answer = {});
  // The bytes last handed over for target that are not yet on disk, or null.
  // With anyCase the last component of target matches without regard to ASCII
  // case, and *queuedAs gets the target as it was handed over.
  std::shared_ptr<const std::vector<uint8_t>> Find(std::string_view target, bool anyCase = false,
                                                   std::string* queuedAs = nullptr) const;
  // Nothing waits and nothing is being written.
  bool Idle() const;
  // Waits until every write handed over so far is done.
  void Wait();
  // Wait, then the handlers of the writes that failed, on this thread.
  void Drain();
  // The handlers of the writes that failed so far, on this thread.
  void RunFailureHandlers();
  // Test seam: while paused the thread starts no write; Wait ends the pause.
  void PauseForTesting(bool paused);

 private:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  struct Job {
    std::string target;
    Bytes data;
    FailureHandler onFailure;
    std::vector<std::shared_ptr<WriteAnswer>> answers;
  };
  struct Pending {
    Bytes data;      // the latest handed over
    int writes = 0;  // waiting or under way
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> queue_;
  std::map<std::string, Pending, std::less<>> pending_;
  std::vector<FailureHandler> failed_;
  bool busy_ = false, paused_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace host
