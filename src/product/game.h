// The product's game object, the one the shell creates. It derives from the
// engine's CCommonGame; the product's own screens, script commands and
// save extensions are not part of it yet, so for now it adds nothing of its
// own and runs the engine's behaviour unchanged.
#pragma once

#include <memory>

#include "core/common_game.h"

class CDecoratedButton;
class CGameMouse;
class CMessageCursor;
class CMessageWindow;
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
  // Null when noMessageWindowFlag is set.
  CMessageWindow* GetMessageWindow() const { return messageWindow_.get(); }
  // Null when their create flags are off.
  CMessageCursor* GetMessageCursor() const { return messageCursor_.get(); }
  CGameMouse* GetGameMouse() const { return gameMouse_.get(); }
  CDecoratedButton* GetOptionButton() const { return optionButton_.get(); }
  CDecoratedButton* GetSceneButton() const { return sceneButton_.get(); }

  int32_t CalcOptionButton() override;
  int32_t CalcSceneButton() override;
  void ResetOptionButton() override;
  void ResetSceneButton() override;
  int PrintOptionButton() override;
  int PrintSceneButton() override;

  // The sys picture of that name from the system-picture cache.
  CPicture* GetCachedPicture(const char* name, int32_t flag) override;

  // The debug mode is on while debug528.txt is in the game folder.
  int IsDebugMode() override;

 protected:
  void PrintMessageWindowPart(int32_t show, int32_t withName, const Point* offset) override;
  int HitTestMessageWindowPart(int32_t x, int32_t y, int32_t withName) override;
  void SetMessageWindowPartLooks(int32_t config, int32_t script) override;
  int32_t GetMessageWindowPartConfigCount() override;
  void PrintMessageCursorPart(int32_t kind) override;
  void SetMessageCursorTextEnd(int32_t x, int32_t y) override;
  void PrintGameMousePart(int32_t x, int32_t y, int32_t extraStep) override;

 private:
  // Makes the work-picture pool, the global system-picture cache and the
  // parts drawn over every screen, as the game section's flags say.
  void CreateScreenParts();

  std::unique_ptr<CWorkPicturePool> workPictures_;
  std::unique_ptr<CSystemPictureCache> systemPictures_;
  std::unique_ptr<CGameMouse> gameMouse_;
  std::unique_ptr<CMessageCursor> messageCursor_;
  std::unique_ptr<CDecoratedButton> optionButton_, sceneButton_;
  std::unique_ptr<CMessageWindow> messageWindow_;
};
