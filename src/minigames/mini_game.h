// The minigame screen (mode 40): it builds the minigame manager and its games
// from section "miniGame", shows a game's description pages, plays the game
// over two CGs the player has seen, with an exit button, bounces a
// congratulation picture over the screen once the game is cleared and
// changes one script variable on the first clear. For every other screen it
// answers whether the mouse is over one of its check areas. A script may
// start a game too (the "minigame" user command when it is bound to this
// mode); the script then goes on when the screen is left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common_general.h"
#include "core/minigame_areas.h"
#include "graphics/picture.h"
#include "minigames/mini_game_manager.h"

class CButton;
class CWorkPicturePool;

class CMiniGame : public CCommonGeneral, public MiniGameAreas {
 public:
  static constexpr int32_t kCapacity = 32;

  explicit CMiniGame(CCommonGame* game);
  ~CMiniGame() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  void OnFinish() override;
  // From a script: values[0] is the game number (1 for the first; 1 without values).
  void SetCallParameters(int32_t count, const int32_t* values) override;
  virtual void Release();

  // The first area of that mode whose variable allows it and that holds the mouse, or -1.
  int32_t HitCheckArea(int32_t mode) override;
  int AddGame(int32_t type);

  // The CG numbers (list x 1000 + entry) the pictures may come from.
  const std::vector<int32_t>& GetCandidates() const { return candidates_; }
  // The plain CG names picked for pictures 0 and 1 (empty: the no-CG picture).
  const std::string& GetPickedName(int k) const { return picked_[size_t(k)]; }
  CMiniGameManager* GetManager() const { return manager_.get(); }
  int32_t GetCurrentGame() const { return current_; }
  int32_t GetDescPage() const { return descPage_; }
  int32_t GetDescCount() const { return descCount_; }
  int32_t GetBounceX() const { return bounceX_; }
  int32_t GetBounceY() const { return bounceY_; }
  int32_t GetBounceVX() const { return bounceVX_; }
  int32_t GetBounceVY() const { return bounceVY_; }
  // One frame of the bouncing congratulation picture.
  void StepBounce();

 private:
  struct Area {
    int32_t mode = 15, x = 0, y = 0, width = 16, height = 16;
    int32_t checkVar = -1, setVar = -1, setType = 1;
    std::vector<std::string> descNames;
  };
  void ReadSettings();
  void LoadKindPictures();
  void CollectCandidates();
  void PickPictures();
  void LoadDescPage();
  void ApplyClearAction();
  int32_t Leave();
  const Area* CurrentArea() const;

  std::unique_ptr<CMiniGameManager> manager_;
  // The picture kinds' file names; the pictures are taken from the cache
  // the first time the screen is entered, not with the game.
  std::array<std::string, CMiniGameManager::kKindCount> kindNames_;
  std::vector<int32_t> candidates_;
  std::array<std::string, 2> picked_;
  int32_t sabunOk_ = 0;
  std::string noCGFileName_ = "qvxlogo";
  std::string congraFileName_ = "ta_congra";
  CPicture congra_;
  int32_t bounceX_ = 0, bounceY_ = 0, bounceVX_ = 4, bounceVY_ = 0;
  int32_t current_ = -1;
  int32_t descPage_ = 0, descCount_ = 0;
  std::vector<Area> areas_;
  std::unique_ptr<CButton> exitButton_;
  std::unique_ptr<CWorkPicturePool> exitUnder_;
  int32_t exitX_ = 0, exitY_ = 0;
  int32_t setVarDone_ = 0;
  std::array<int32_t, 16> sounds_{};
  int32_t scriptCalled_ = 0;
  int32_t scriptGame_ = -1;
};
