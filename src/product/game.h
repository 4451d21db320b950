// The product's game object, the one the shell creates. It derives from the
// engine's CCommonGame and adds the parts drawn over every screen, the
// flow-chart map (mode 51) with its progress, the script command that opens
// it and the seven script functions that drive the chart, the chart state in
// save record EXT1, a new-game hook and the debug switch file.
#pragma once

#include <array>
#include <memory>

#include "core/common_game.h"

class CChartMap;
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

  // The chart hooks (game_chart.cpp).
  void OnUserCommand(int32_t id, int32_t count, const int32_t* values) override;
  void OnUserFunction(int32_t id, int32_t count, const int32_t* values) override;
  void OnNewGame(int32_t, int32_t) override;
  void SaveExtensionBlock(uint8_t* payload, int32_t index) override;
  void LoadExtensionBlock(const uint8_t* payload, int32_t index) override;
  // Mode 51's screen, null when it could not be made.
  CChartMap* GetChartMap() const;
  // The user command and function called last (-1 before any).
  int32_t GetCurrentUserCommand() const { return product_.currentCommand; }
  int32_t GetCurrentUserFunction() const { return product_.currentFunction; }

  // The chart functions in the order of their numbers below.
  enum ChartFunction { kMita, kEraberu, kSlotComplete, kSlotOnOff, kSlotEvent, kGenzaichi, kCheckAllComp };
  static constexpr int32_t kChartFunctionCount = 7;

 protected:
  void HookFrameEnd() override;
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
  // The numbers of the product's commands, functions and variables.
  void FindProductNumbers();
  // The chart function of a user-function number, or -1.
  int32_t FindChartFunction(int32_t id) const;
  // Says so when save record EXT1 cannot hold the chart state.
  void CheckExtensionBlock();

  struct ProductNumbers {
    int32_t chartMapCommand = -1, printMovieCommand = -1;
    std::array<int32_t, kChartFunctionCount> functions{-1, -1, -1, -1, -1, -1, -1};
    int32_t slotOnOff = -1, slotComplete = -1, slotEvent = -1, currentPlace = -1, catFlag = -1;
    int32_t currentCommand = -1, currentFunction = -1;
    // The script position the map's pictures were last looked ahead from.
    int32_t chartLookAheadAt = -1;
  };
  ProductNumbers product_;

  std::unique_ptr<CWorkPicturePool> workPictures_;
  std::unique_ptr<CSystemPictureCache> systemPictures_;
  std::unique_ptr<CGameMouse> gameMouse_;
  std::unique_ptr<CMessageCursor> messageCursor_;
  std::unique_ptr<CDecoratedButton> optionButton_, sceneButton_;
  std::unique_ptr<CMessageWindow> messageWindow_;
};
