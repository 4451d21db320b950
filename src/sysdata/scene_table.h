// The scene-replay table spt\scene.dat: groups (one per heroine or chapter)
// of scenes, each a script number and the labels of its parts. The game
// counts scenes, tells whether one was seen and starts replays from it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CSceneTable {
 public:
  // Reads spt\scene.dat; a missing or damaged file shows a box and the table
  // is the built-in one (one group, one scene: script 2, one part, label 0).
  CSceneTable();
  // Indexes a file image already in memory; no box. 1 when it was taken,
  // 0 when it was refused (the built-in table is then used).
  int LoadImage(std::span<const uint8_t> file);

  int32_t GetGroupCount() const { return int32_t(groups_.size()); }
  // Each accessor answers 0 (labels -1) for a group, scene or part outside
  // its count.
  int32_t GetSceneCount(int32_t group) const;
  int32_t GetMarkedSceneCount(int32_t group) const;
  int32_t GetSceneScript(int32_t group, int32_t scene) const;
  int IsSceneMarked(int32_t group, int32_t scene) const;
  int32_t GetPartCount(int32_t group, int32_t scene) const;
  int32_t GetPartLabel(int32_t group, int32_t scene, int32_t part) const;
  // The label that counts for the seen test, -1 when the part does not count.
  int32_t GetPartCheckLabel(int32_t group, int32_t scene, int32_t part) const;

 private:
  struct Group {
    int32_t firstScene, sceneCount, markedCount;
  };
  // Word position of a scene record; -1 outside the counts.
  int64_t ScenePosition(int32_t group, int32_t scene) const;
  int32_t PartWord(int32_t group, int32_t scene, int32_t part, bool* ok) const;
  bool Index(std::vector<int32_t> words);

  std::vector<int32_t> words_;
  std::vector<Group> groups_;
  std::vector<uint32_t> scenePositions_;
};
