#include "sysdata/scene_voice_table.h"

namespace {

// The bit number of a "#n" token; -1 unless n is a decimal number 0..31.
int32_t FlagNumber(const char* token) {
  const char* p = token + 1;
  if (*p < '0' || *p > '9') return -1;
  int32_t n = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    n = n * 10 + (*p - '0');
    if (n > 31) return -1;
  }
  return n;
}

}  // namespace

CSceneVoiceTable::CSceneVoiceTable() {
  table_.Load("kel\\sceneVoice.xtx", 0);
  Index();
}

void CSceneVoiceTable::LoadText(const uint8_t* data, size_t size) {
  table_.Free();
  table_.Tokenize(data, size);
  Index();
}

// An entry runs from its "@" token to the next "@" or "[" token. Entries
// outside a group and groups or entries past the limits are left out; their
// tokens still end the entry before them.
void CSceneVoiceTable::Index() {
  groups_.clear();
  entries_.clear();
  Entry* open = nullptr;  // the entry whose tokens are being read
  bool inGroup = false;
  int32_t count = table_.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const char* t = table_.GetToken(i);
    if (t[0] == '[' || t[0] == '@') {
      if (open) open->tokenCount = i - open->token;
      open = nullptr;  // closed before the vector grows
    }
    if (t[0] == '[') {
      inGroup = GetGroupCount() < kMaxGroups;
      if (inGroup) groups_.push_back({int32_t(entries_.size()), 0});
    } else if (t[0] == '@') {
      if (inGroup && int32_t(entries_.size()) < kMaxEntries) {
        entries_.push_back({i, 0, 0});
        ++groups_.back().entryCount;
        open = &entries_.back();
      }
    } else if (t[0] == '#' && open) {
      int32_t bit = FlagNumber(t);
      if (bit >= 0) open->flags |= 1u << bit;
    }
  }
  if (open) open->tokenCount = count - open->token;
}

const CSceneVoiceTable::Entry* CSceneVoiceTable::Find(int32_t group, int32_t entry) const {
  if (entry < 0 || entry >= GetEntryCount(group)) return nullptr;
  return &entries_[size_t(groups_[size_t(group)].firstEntry) + size_t(entry)];
}

int32_t CSceneVoiceTable::GetEntryCount(int32_t group) const {
  return group < 0 || group >= GetGroupCount() ? 0 : groups_[size_t(group)].entryCount;
}

int32_t CSceneVoiceTable::GetEntryLineCount(int32_t group, int32_t entry) const {
  const Entry* e = Find(group, entry);
  return e ? e->tokenCount : 0;
}

const char* CSceneVoiceTable::GetEntryName(int32_t group, int32_t entry) const {
  const Entry* e = Find(group, entry);
  return e ? table_.GetToken(e->token) + 1 : nullptr;
}

const char* CSceneVoiceTable::GetEntryVoice(int32_t group, int32_t entry) const {
  const Entry* e = Find(group, entry);
  if (!e || e->tokenCount < 2) return nullptr;
  const char* voice = table_.GetToken(e->token + 1);
  return voice[0] == '!' ? nullptr : voice;
}

const char* CSceneVoiceTable::GetEntryText(int32_t group, int32_t entry, int32_t i) const {
  const Entry* e = Find(group, entry);
  if (!e || i < 0 || i >= e->tokenCount - 2) return nullptr;
  const char* text = table_.GetToken(e->token + 2 + i);
  return text[0] == '#' ? nullptr : text;
}

int32_t CSceneVoiceTable::GetEntryFlags(int32_t group, int32_t entry) const {
  const Entry* e = Find(group, entry);
  return e ? int32_t(e->flags) : 0;
}
