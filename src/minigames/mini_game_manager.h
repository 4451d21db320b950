// The minigame manager: owns the games the minigame screen adds, hands the
// current one its pictures and input, runs it, and carries the one-frame
// sound request from the game to the screen. Games are made by type:
//   0 flying pieces, 1 tile swap, 2 scratch picture, 3 flip tiles,
//   4 rotate lines, 5 pairs, 6 pyramid, 7 golf.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CInputState;
class CMiniGameBase;
class CPicture;

struct CellSize {
  int32_t width = 16, height = 16;
};

class CMiniGameManager {
 public:
  static constexpr int32_t kTypeCount = 8;
  static constexpr int32_t kKindCount = 7, kKindSlots = 16;
  static constexpr int32_t kSoundCount = 6, kSoundSlots = 16;
  // Picture kinds; only the card sheet is played with.
  enum Kind : int32_t { kTrump = 0, kMahjon, kPanel, kNumber, kArrow, kShogi, kGo };
  // Sound requests.
  enum Sound : int32_t { kClick = 0, kGood = 1, kBad = 2, kStart = 3, kClear = 4, kGameOver = 5 };

  CMiniGameManager(CInputState* input, int32_t capacity);
  virtual ~CMiniGameManager();
  CMiniGameManager(const CMiniGameManager&) = delete;
  CMiniGameManager& operator=(const CMiniGameManager&) = delete;

  // Releases and deletes every game.
  virtual void ReleaseAll();

  // 1 when a game of that type was appended; 0 for other types or when full.
  int AddGame(int32_t type);
  int32_t GetCount() const { return int32_t(games_.size()); }
  CMiniGameBase* GetGame(int32_t index) const;

  // Shared pictures 0 to 2; other indices are refused (0) or read picture 0.
  int SetPicture(CPicture* picture, int32_t index);
  CPicture* GetPicture(int32_t index) const;
  void SetScreenPictures(CPicture* background, CPicture* spare) { background_ = background, spare_ = spare; }

  void SetKindPicture(int32_t index, CPicture* picture);
  void SetKindCellSize(int32_t index, int32_t width, int32_t height);
  CPicture* GetKindPicture(int32_t index) const;
  CellSize GetKindCellSize(int32_t index) const;
  int32_t GetKindCount() const { return kKindCount; }
  // Null outside 0..6.
  static const char* GetKindName(int32_t index);
  int32_t GetSoundCount() const { return kSoundCount; }
  // Null outside 0..5.
  static const char* GetSoundName(int32_t index);

  // The games' sound requests of this frame.
  void RequestSound(Sound sound) { soundRequest_ = sound; }
  int32_t GetSoundRequest() const { return soundRequest_; }
  void SetSoundRequest(int32_t request) { soundRequest_ = request; }

  void SetCurrent(int32_t index) { current_ = index; }
  int32_t GetCurrent() const { return current_; }
  void SetNarrowCardSheet(int32_t flag) { narrowCardSheet_ = flag ? 1 : 0; }
  int32_t IsNarrowCardSheet() const { return narrowCardSheet_; }

  // The current game's operations; -1 (or 0) without a current game.
  int32_t Start();
  int32_t Calc();
  int32_t Print();
  int IsCleared() const;
  int IsOver() const;

 private:
  CMiniGameBase* Current() const;

  int32_t capacity_;
  std::vector<std::unique_ptr<CMiniGameBase>> games_;
  int32_t current_ = -1;
  CInputState* input_;
  CPicture* pictures_[3] = {};
  int32_t soundRequest_ = -1;
  CPicture* background_ = nullptr;
  CPicture* spare_ = nullptr;
  CPicture* kindPictures_[kKindSlots] = {};
  CellSize kindCellSizes_[kKindSlots];
  int32_t narrowCardSheet_ = 0;
};
