// The product's game object, the one the shell creates. It derives from the
// engine's CCommonGame; the product's own screens, script commands and
// save extensions are not part of it yet, so for now it adds nothing of its
// own and runs the engine's behaviour unchanged.
#pragma once

#include <memory>

#include "core/common_game.h"

class CSystemPictureCache;
class CWorkPicturePool;

class CGame : public CCommonGame {
 public:
  CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
        int32_t colorDepth);
  ~CGame() override;

  // The parts drawn over every screen (game_screen_parts.cpp).
  void RestoreWorkPictures() override;
  void DiscardWorkPictures() override;
  void RestoreFirstWorkPicture() override;
  CWorkPicturePool* GetWorkPicturePool() const { return workPictures_.get(); }
  // The sys picture of that name from the system-picture cache.
  CPicture* GetCachedPicture(const char* name, int32_t flag) override;

  // The debug mode is on while debug528.txt is in the game folder.
  int IsDebugMode() override;

 private:
  // Makes the work-picture pool and the global system-picture cache.
  void CreateScreenParts();

  std::unique_ptr<CWorkPicturePool> workPictures_;
  std::unique_ptr<CSystemPictureCache> systemPictures_;
};
