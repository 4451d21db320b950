// The scene gallery's table kel\sceneVoice.xtx: groups ("[" tokens) of
// entries ("@name" tokens), each with an optional voice ("!" for none), text
// lines and "#n" flag bits that choose the layers shown in the replay.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text_table.h"

class CSceneVoiceTable {
 public:
  static constexpr int32_t kMaxGroups = 99;
  static constexpr int32_t kMaxEntries = 1000;

  // Loads kel\sceneVoice.xtx (a missing file shows the text table's box and
  // leaves the table empty).
  CSceneVoiceTable();
  // Replaces the table with the tokens of a file image already in memory.
  void LoadText(const uint8_t* data, size_t size);

  int32_t GetGroupCount() const { return int32_t(groups_.size()); }
  // Each accessor answers 0 or null for a group or entry outside its count.
  int32_t GetEntryCount(int32_t group) const;
  // Tokens of the entry, its "@" token included.
  int32_t GetEntryLineCount(int32_t group, int32_t entry) const;
  const char* GetEntryName(int32_t group, int32_t entry) const;
  const char* GetEntryVoice(int32_t group, int32_t entry) const;
  // Text line i (token i + 2 of the entry); null past the lines or for a "#" token.
  const char* GetEntryText(int32_t group, int32_t entry, int32_t i) const;
  int32_t GetEntryFlags(int32_t group, int32_t entry) const;

 private:
  struct Group {
    int32_t firstEntry, entryCount;
  };
  struct Entry {
    int32_t token, tokenCount;
    uint32_t flags;
  };
  void Index();
  const Entry* Find(int32_t group, int32_t entry) const;

  CTextTable table_;
  std::vector<Group> groups_;
  std::vector<Entry> entries_;
};
