// The extras menu (mode 15, section "omake"), reached from the title: the CG
// gallery, the scene gallery, the music room, back to the title, and
// extended buttons. Galleries the game does not offer (their exist flags) are
// not shown; buttons whose screens the game does not make stay disabled.
#pragma once

#include <cstdint>

#include "screens/menu_screen_base.h"

class COmake : public CMenuScreenBase {
 public:
  static constexpr int32_t kCG = 0, kScenes = 1, kMusic = 2, kTitle = 3, kFirstExtended = 4;

  explicit COmake(CCommonGame* game);

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  void BeforeCaptureExitScreen() override { Print(); }
  int32_t PrintForCapture() override;

 private:
  int32_t Decide(int32_t value);

  int32_t autoCGCharaFlag_ = 0, autoSceneCharaFlag_ = 0;
  int32_t cgModeExistFlag_ = 1, sceneModeExistFlag_ = 1, bgmModeExistFlag_ = 1;
};
