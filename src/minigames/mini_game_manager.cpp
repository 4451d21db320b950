/*
 * Creates the games by type number, owns them and forwards start, frame and drawing calls to the
 * one chosen by current_. SetCurrent and the picture setters come before Start, which passes the
 * pictures on to the game. A game asks for a sound through its manager pointer during Calc, and
 * the screen reads the request after that call. An index outside the list means no current game,
 * and the forwarding calls then do nothing.
 */
#include "minigames/mini_game_manager.h"

#include <new>

#include "minigames/flip_tiles_game.h"
#include "minigames/flying_pieces_game.h"
#include "minigames/golf_game.h"
#include "minigames/mini_game_base.h"
#include "minigames/pairs_game.h"
#include "minigames/pyramid_game.h"
#include "minigames/rotate_lines_game.h"
#include "minigames/scratch_game.h"
#include "minigames/tile_swap_game.h"

namespace {

constexpr const char* kKindNames[CMiniGameManager::kKindCount] = {"trump", "mahjon", "panel", "number",
                                                                  "arrow", "shogi",  "go"};
// In the order of the Sound values; the screen builds its setting keys from these names.
constexpr const char* kSoundNames[CMiniGameManager::kSoundCount] = {"click", "good",  "bad",
                                                                    "start", "clear", "gameover"};

// Gives null for an unknown type and also when memory runs out, so AddGame can answer 0 in both
// cases.
CMiniGameBase* MakeGame(int32_t type, CMiniGameManager* manager) {
  switch (type) {
    case 0: return new (std::nothrow) CFlyingPiecesGame(manager);
    case 1: return new (std::nothrow) CTileSwapGame(manager);
    case 2: return new (std::nothrow) CScratchGame(manager);
    case 3: return new (std::nothrow) CFlipTilesGame(manager);
    case 4: return new (std::nothrow) CRotateLinesGame(manager);
    case 5: return new (std::nothrow) CPairsGame(manager);
    case 6: return new (std::nothrow) CPyramidGame(manager);
    case 7: return new (std::nothrow) CGolfGame(manager);
    default: return nullptr;
  }
}

}  // namespace

CMiniGameManager::CMiniGameManager(CInputState* input, int32_t capacity)
    : capacity_(capacity < 0 ? 0 : capacity),
      input_(input) {
  // Only the card sheet differs from the default cell of 16 x 16.
  kindCellSizes_[kTrump] = {96, 144};
}

CMiniGameManager::~CMiniGameManager() { ReleaseAll(); }

void CMiniGameManager::ReleaseAll() {
  // Each game frees its own data before the list deletes it. The current index stays, but GetGame
  // finds it out of range and answers null.
  for (auto& game : games_) game->Release();
  games_.clear();
}

int CMiniGameManager::AddGame(int32_t type) {
  if (GetCount() >= capacity_ || type < 0 || type >= kTypeCount) return 0;
  CMiniGameBase* game = MakeGame(type, this);
  if (!game) return 0;
  // From here the list owns the game, and its position is the index that SetCurrent takes.
  games_.emplace_back(game);
  return 1;
}

CMiniGameBase* CMiniGameManager::GetGame(int32_t index) const {
  return index >= 0 && index < GetCount() ? games_[size_t(index)].get() : nullptr;
}

int CMiniGameManager::SetPicture(CPicture* picture, int32_t index) {
  if (index < 0 || index > 2) return 0;
  pictures_[index] = picture;
  return 1;
}

CPicture* CMiniGameManager::GetPicture(int32_t index) const { return pictures_[index >= 0 && index <= 2 ? index : 0]; }

void CMiniGameManager::SetKindPicture(int32_t index, CPicture* picture) {
  if (index >= 0 && index < kKindSlots) kindPictures_[index] = picture;
}

void CMiniGameManager::SetKindCellSize(int32_t index, int32_t width, int32_t height) {
  if (index >= 0 && index < kKindSlots) kindCellSizes_[index] = {width, height};
}

CPicture* CMiniGameManager::GetKindPicture(int32_t index) const {
  return index >= 0 && index < kKindSlots ? kindPictures_[index] : nullptr;
}

CellSize CMiniGameManager::GetKindCellSize(int32_t index) const {
  return index >= 0 && index < kKindSlots ? kindCellSizes_[index] : CellSize{};
}

const char* CMiniGameManager::GetKindName(int32_t index) {
  return index >= 0 && index < kKindCount ? kKindNames[index] : nullptr;
}

const char* CMiniGameManager::GetSoundName(int32_t index) {
  return index >= 0 && index < kSoundCount ? kSoundNames[index] : nullptr;
}

CMiniGameBase* CMiniGameManager::Current() const { return GetGame(current_); }

int32_t CMiniGameManager::Start() {
  soundRequest_ = -1;
  CMiniGameBase* game = Current();
  if (!game) return -1;
  game->Attach(input_, pictures_, background_, spare_);
  // Games are reused between visits, so a flag left from the last one would make the new game
  // count as cleared at once.
  game->ClearFlags();
  return game->Start();
}

int32_t CMiniGameManager::Calc() {
  // Reset before the game's step, so a request lives for one frame and its sound isn't repeated in
  // the next.
  soundRequest_ = -1;
  CMiniGameBase* game = Current();
  return game ? game->Calc() : -1;
}

int32_t CMiniGameManager::Print() {
  if (CMiniGameBase* game = Current()) game->Print();
  return -1;
}

int CMiniGameManager::IsCleared() const {
  CMiniGameBase* game = Current();
  return game ? game->IsCleared() : 0;
}

int CMiniGameManager::IsOver() const {
  CMiniGameBase* game = Current();
  return game ? game->IsOver() : 0;
}
