// Play-list text and its grammar.
#include "sound/play_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/game_folder.h"

namespace {

bool IsTerminator(char c) { return c == 0 || c == '\r' || c == ' ' || c == ',' || c == '[' || c == ']'; }

}  // namespace

// The .mml list wins over the .wgq file. When neither is found the previous text stays, rewound to
// its start.
int CPlayList::Load(const char* name) {
  Rewind();
  if (!name || std::strlen(name) > size_t(kMaxName)) return 0;
  std::vector<uint8_t> bytes;
  if (host::ReadGameFile(std::string("wgq\\") + name + ".mml", &bytes)) {
    SetText(std::string(bytes.begin(), bytes.end()));
    return 1;
  }
  if (!host::GameFileExists(std::string("wgq\\") + name + ".wgq")) return 0;
  SetText(name);
  return 1;
}

void CPlayList::SetText(std::string text) {
  text_ = std::move(text);
  Rewind();
}

// handed_ and the group arrays need no reset: a group fills its own slots when it opens, and
// handed_ is only compared with a value taken earlier.
void CPlayList::Rewind() {
  depth_ = 0;
  ignored_ = 0;
  position_ = 0;
}

const char* CPlayList::NextName() {
  // Every step moves the read position on or closes a group, and a group
  // whose pass handed out no name is closed, so the loop ends.
  auto at = [this](size_t i) { return i < text_.size() ? text_[i] : '\0'; };
  for (;;) {
    while (at(position_) == ' ' || at(position_) == ',') ++position_;
    const char c = at(position_);
    if (c == '[') {
      ++position_;
      // Fifteen digits at most keep the count far inside int64_t. A group without digits gets 0
      // and so repeats without end.
      int64_t count = 0;
      for (int digits = 0; digits < 15 && at(position_) >= '0' && at(position_) <= '9'; ++digits)
        count = count * 10 + (at(position_++) - '0');
      if (at(position_) == ':') ++position_;
      if (depth_ >= kMaxDepth) {
        // Counted so that the matching ']' is skipped too and does not close the deepest tracked
        // group.
        ++ignored_;
        continue;
      }
      ++depth_;
      counts_[size_t(depth_)] = count;
      starts_[size_t(depth_)] = position_;
      handedAtStart_[size_t(depth_)] = handed_;
      continue;
    }
    if (c == ']') {
      if (ignored_ > 0 || depth_ == 0) {
        if (ignored_ > 0) --ignored_;
        ++position_;
        continue;
      }
      const size_t d = size_t(depth_);
      const bool empty = handedAtStart_[d] == handed_;
      // Count 0 jumps back without counting down. With "[2:a b]" the first ']' lowers 2 to 1 and
      // jumps back; the second lowers 1 to 0 and closes the group.
      if (!empty && counts_[d] == 0) {
        position_ = starts_[d];
      } else if (!empty && --counts_[d] >= 1) {
        position_ = starts_[d];
      } else {
        --depth_;
        ++position_;
        continue;
      }
      handedAtStart_[d] = handed_;
      continue;
    }
    size_t n = 0;
    while (n < size_t(kMaxName) && !IsTerminator(at(position_))) name_[n++] = at(position_++);
    name_[n] = 0;
    // The end of the text and a carriage return both give an empty name. The position stays there,
    // so further calls return null until a rewind.
    if (n == 0) return nullptr;
    ++handed_;
    return name_;
  }
}
