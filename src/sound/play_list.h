// A music play list: the text of "wgq\<name>.mml", or the name itself when
// only "wgq\<name>.wgq" exists. It hands out file names one at a time and
// repeats bracketed groups ("op1,[2:loopA loopB],[0:loopC]": op1, then loopA
// and loopB twice, then loopC for ever). Loaded on the main thread while its
// channel is stopped; read by the channel's decoder thread afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CPlayList {
 public:
  static constexpr int kMaxDepth = 15;
  static constexpr int kMaxName = 255;

  CPlayList() = default;
  // 1 when the list or the music file exists (read position and depth 0).
  int Load(const char* name);
  // The list text as it stands (what Load reads from a file).
  void SetText(std::string text);
  void Rewind();
  // The next name, or null when the list has no names left (the caller
  // rewinds for another pass).
  const char* NextName();

 private:
  std::string text_;
  std::array<int64_t, kMaxDepth + 1> counts_{};
  std::array<size_t, kMaxDepth + 1> starts_{};
  // Names handed out before each group's latest pass began: a pass that
  // hands out none ends the group instead of repeating for ever.
  std::array<uint64_t, kMaxDepth + 1> handedAtStart_{};
  uint64_t handed_ = 0;
  int depth_ = 0;
  int ignored_ = 0;  // groups opened past the deepest level, read as plain text
  size_t position_ = 0;
  char name_[kMaxName + 1] = {};
};
