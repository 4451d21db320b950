// The title (mode 4, section "title"): the title menu of new game, load,
// configuration, extras and quit, and extended buttons that start the game
// in a variant or open another screen. It can restart the game's opening by
// itself after a time or when its back script ends. A new game starts at the
// end of the frame in which the title finished.
#pragma once

#include <cstdint>

#include "screens/menu_screen_base.h"

class CTitle : public CMenuScreenBase {
 public:
  // The basic buttons' values.
  static constexpr int32_t kNewGame = 0, kLoad = 1, kConfig = 2, kExtras = 3, kQuit = 4, kFirstExtended = 5;

  explicit CTitle(CCommonGame* game);

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  void OnFinish() override;
  void BeforeCaptureExitScreen() override { Print(); }
  int32_t PrintForCapture() override;

  int32_t IsNewGamePending() const { return newGamePending_; }

 private:
  int32_t Decide(int32_t value);
  int32_t StartNewGame(int32_t value);

  int32_t autoRestartTime_ = 0, idleCounter_ = 0;
  int32_t scriptEndIsModeEnd_ = 0;
  int32_t restartNextMode_ = 1;
  int32_t newGamePending_ = 0, newGameValue_ = 0;
};
