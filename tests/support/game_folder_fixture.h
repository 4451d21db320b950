// A temporary game folder for tests: created empty under the system's
// temporary directory, made the game folder, removed at the end. What the
// test reads and writes here goes to the disk once the program's queued
// writes are done (host::QueueGameFileReplacing), as a later look at the
// folder would find it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

class TempGameFolder {
 public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::string& Root() const { return root_; }
  // Writes a file under the folder; path uses '/' and is created as written
  // (its folders too).
  void Write(std::string_view relPath, std::string_view bytes) const;
  void Write(std::string_view relPath, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Read(std::string_view relPath) const;
  bool Exists(std::string_view relPath) const;
  void MakeFolder(std::string_view relPath) const;

 private:
  std::string root_;
};

// A message-box handler that records every box and answers from a queue
// (OK or Yes when the queue is empty). Installed for its lifetime; each
// recorder starts as a run does, with no fault said yet.
struct Box {
  std::string text, caption;
  int type;
};
class RecordedBoxes {
 public:
  RecordedBoxes();
  ~RecordedBoxes();
  std::vector<Box> boxes;
  std::vector<int> answers;
};

}  // namespace testsupport
