/*
 * Flattens the scene table file into 32-bit words and indexes where each scene record starts, so
 * that the accessors can answer from the words in place. Both the constructor and LoadImage go
 * through Index, which checks every count against the words present, and fall back on the built-in
 * table when the file gives nothing usable. Scene and part queries then pass through
 * ScenePosition, which turns bad group and scene numbers into -1.
 */
#include "sysdata/scene_table.h"

#include "base/bytes.h"
#include "base/encoding.h"
#include "host/game_folder.h"
#include "host/message_box.h"

namespace {

constexpr char kPath[] = "spt\\scene.dat";
constexpr char kCaption[] = "ERROR";

// Size word, one group of one scene: script 2 with one part, label 0.
const std::vector<int32_t> kBuiltIn = {0, 1, 1, 2, 1, 1};
// A size word below 4 stands for this many bytes.
constexpr uint32_t kDefaultSize = 16000;

// INT32_MIN has no positive counterpart, so it becomes INT32_MAX instead of overflowing.
int32_t Magnitude(int32_t v) { return v >= 0 ? v : v == INT32_MIN ? INT32_MAX : -v; }

}  // namespace

CSceneTable::CSceneTable() {
  std::vector<uint8_t> data;
  if (!host::ReadGameFile(kPath, &data)) {
    host::ShowMessageBox(enc::GetBuiltInTexts().sceneTableMissing, kCaption, host::kMbOk);
    Index(kBuiltIn);
  } else if (!LoadImage(data)) {
    host::ShowMessageBox(enc::GetBuiltInTexts().sceneTableDamaged, kCaption, host::kMbOk);
  }
}

// The image is the file up to its size word, in whole words; every group,
// scene and part the counts announce must lie inside it.
int CSceneTable::LoadImage(std::span<const uint8_t> file) {
  // Stays empty for a file under 4 bytes, which Index then refuses.
  std::vector<int32_t> words;
  if (file.size() >= 4) {
    uint32_t size = base::LoadU32(file.data());
    // The signed comparison also sends sizes with the top bit set to the default.
    if (int32_t(size) < 4) size = kDefaultSize;
    size_t bytes = size < file.size() ? size : file.size();
    words.resize(bytes / 4);
    for (size_t i = 0; i < words.size(); ++i) words[i] = base::LoadI32(file.data() + 4 * i);
  }
  if (Index(std::move(words))) return 1;
  // A refused Index leaves partly filled groups and positions behind, so the built-in table must
  // replace them.
  Index(kBuiltIn);
  return 0;
}

// Word 0 is skipped and word 1 is the group count. Each group is a scene count followed by its
// scenes, and each scene is a script word, a part count and the part words. A negative script word
// marks the scene.
bool CSceneTable::Index(std::vector<int32_t> words) {
  words_ = std::move(words);
  groups_.clear();
  scenePositions_.clear();
  size_t n = words_.size();
  if (n < 2 || words_[1] < 0) return false;
  int32_t groupCount = words_[1];
  size_t pos = 2;
  for (int32_t g = 0; g < groupCount; ++g) {
    if (pos >= n || words_[pos] < 0) return false;
    Group group{int32_t(scenePositions_.size()), words_[pos++], 0};
    for (int32_t s = 0; s < group.sceneCount; ++s) {
      // pos never passes n here, so the unsigned subtraction cannot wrap.
      if (n - pos < 2) return false;
      int32_t parts = words_[pos + 1];
      if (parts < 0 || size_t(parts) > n - pos - 2) return false;
      scenePositions_.push_back(uint32_t(pos));
      if (words_[pos] < 0) ++group.markedCount;
      pos += 2 + size_t(parts);
    }
    groups_.push_back(group);
  }
  return true;
}

int32_t CSceneTable::GetSceneCount(int32_t group) const {
  return group < 0 || group >= GetGroupCount() ? 0 : groups_[size_t(group)].sceneCount;
}

int32_t CSceneTable::GetMarkedSceneCount(int32_t group) const {
  return group < 0 || group >= GetGroupCount() ? 0 : groups_[size_t(group)].markedCount;
}

// The result is 64-bit so that -1 stays distinct from every uint32_t position.
int64_t CSceneTable::ScenePosition(int32_t group, int32_t scene) const {
  if (scene < 0 || scene >= GetSceneCount(group)) return -1;
  return scenePositions_[size_t(groups_[size_t(group)].firstScene) + size_t(scene)];
}

int32_t CSceneTable::GetSceneScript(int32_t group, int32_t scene) const {
  int64_t at = ScenePosition(group, scene);
  return at < 0 ? 0 : Magnitude(words_[size_t(at)]);
}

int CSceneTable::IsSceneMarked(int32_t group, int32_t scene) const {
  int64_t at = ScenePosition(group, scene);
  return at >= 0 && words_[size_t(at)] < 0;
}

int32_t CSceneTable::GetPartCount(int32_t group, int32_t scene) const {
  int64_t at = ScenePosition(group, scene);
  return at < 0 ? 0 : words_[size_t(at) + 1];
}

int32_t CSceneTable::PartWord(int32_t group, int32_t scene, int32_t part, bool* ok) const {
  int64_t at = ScenePosition(group, scene);
  *ok = at >= 0 && part >= 0 && part < words_[size_t(at) + 1];
  return *ok ? words_[size_t(at) + 2 + size_t(part)] : 0;
}

int32_t CSceneTable::GetPartLabel(int32_t group, int32_t scene, int32_t part) const {
  bool ok;
  int32_t word = PartWord(group, scene, part, &ok);
  return ok ? Magnitude(word) - 1 : -1;
}

// A negative part word keeps its label but is left out of the seen test: 5 gives label 4 in both
// accessors, -5 gives 4 from GetPartLabel and -1 here.
int32_t CSceneTable::GetPartCheckLabel(int32_t group, int32_t scene, int32_t part) const {
  bool ok;
  int32_t word = PartWord(group, scene, part, &ok);
  return ok && word >= 0 ? word - 1 : -1;
}
