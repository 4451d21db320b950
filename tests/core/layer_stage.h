// A stage for the tests of the effect layers inside the game: a 64 x 48 game
// in a temporary folder with coded pictures in dwq\, and a screen that makes
// the layer calls a game screen makes every frame (step in its calc; pass 0,
// pass 1 and one frame of time in its print). The start script is written by
// the test; Start begins a new game at it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common_general.h"
#include "core/script_codes.h"
#include "effects/effect_facade.h"
#include "product/game.h"
#include "support/effect_harness.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"

namespace coretest {

class LayerScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int32_t Calc() override {
    game_->StepLayers();
    return -1;
  }
  int32_t Print() override {
    game_->DrawLayers(0);
    game_->DrawLayers(1);
    game_->AdvanceLayerTime(1);
    return 0;
  }
  void Init() override {}
};

// Ends the script's run for this frame without a change of screen: a user
// command that the product leaves alone.
inline void Pause(testsupport::ScriptAssembler& a) { a.UserCommand(0, {}); }

// Layer 0 shows bg001; layer 5 shows ch001 moving from (0, 0) to (endX, endY)
// over `frames` frames; then the script pauses.
inline void BackgroundAndMovingCharacter(testsupport::ScriptAssembler& a, int endX, int endY, int frames) {
  a.CommandText(kCommandLayerPicture, 0, "BG001");
  a.CommandText(kCommandLayerPicture, 5, "ch001");
  a.Command(kCommandLayerRects, {5, 0, 0, 16, 16, endX, endY, 16, 16});
  a.Command(kCommandLayerEffect, {5, 52, frames});
  Pause(a);
}

// Left half opaque, right half transparent.
inline uint8_t LeftHalfMask(int x, int) { return x < 8 ? 255 : 0; }

constexpr int kStageWidth = 64, kStageHeight = 48;
constexpr int32_t kLayerScreenMode = 60;
// Tags (red byte) of the stage's pictures.
constexpr int kBackgroundTag = 1, kCharacterTag = 2, kOtherBackgroundTag = 3, kOtherCharacterTag = 4;

class LayerStage : public ::testing::Test {
 protected:
  // dwq\bg\bg001 and bg002 (64 x 48), dwq\ch\ch001 and ch002 (16 x 16,
  // left half opaque by the mask).
  void WritePictures() {
    h.Folder().Write("dwq/bg/bg001.dwq", testsupport::CodedPictureFile(kBackgroundTag, kStageWidth, kStageHeight));
    h.Folder().Write("dwq/bg/bg002.dwq",
                     testsupport::CodedPictureFile(kOtherBackgroundTag, kStageWidth, kStageHeight));
    h.Folder().Write("dwq/ch/ch001.dwq", testsupport::CodedPictureFile(kCharacterTag, 16, 16, LeftHalfMask));
    h.Folder().Write("dwq/ch/ch002.dwq", testsupport::CodedPictureFile(kOtherCharacterTag, 16, 16, LeftHalfMask));
  }

  using Files = std::vector<std::pair<std::string, std::string>>;
  CGame& Start(const testsupport::ScriptAssembler& sys, const Files& gameKeys = {}, const Files& files = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder(), gameKeys);
    WritePictures();
    for (const auto& [path, bytes] : files) h.Folder().Write(path, bytes);
    h.Folder().Write("spt/sys.spt", sys.Build());
    testsupport::GameStart start;
    start.width = kStageWidth;
    start.height = kStageHeight;
    game = &h.Start<CGame>(start);
    game->SetModeClass(kLayerScreenMode, new LayerScreen(game));
    game->SetNextMode(kLayerScreenMode);
    game->ChangeMode();
    game->NewGame(0, 0, -1, 0);
    return *game;
  }


 public:
  EffectLayer& Layer(int n) { return *game->GetEffectFacade()->GetLayerState(n); }
  // The stored form of a live record, to see that nothing in it changed.
  std::vector<uint8_t> LayerBytes(int n) {
    std::vector<uint8_t> out;
    WriteEffectLayer(Layer(n), &out);
    return out;
  }
  // The texts of the boxes shown with this caption.
  std::vector<std::string> BoxTexts(const std::string& caption) {
    std::vector<std::string> out;
    for (const auto& box : h.Boxes().boxes)
      if (box.caption == caption) out.push_back(box.text);
    return out;
  }
  // The script runs to its next wait in this frame; the message shown there
  // has the next frame drawn whole, as a shown message does.
  void RunScriptStep() {
    game->SetScriptRunFlag(1);
    h.RunFrames(1);
    game->RequestFullScreenUpdate();
  }
  uint32_t At(int x, int y) const { return h.Pixel(x, y); }
  std::vector<uint32_t> Screen() const {
    return std::vector<uint32_t>(h.ScreenPixels(), h.ScreenPixels() + kStageWidth * kStageHeight);
  }

  testsupport::GameHarness h;
  CGame* game = nullptr;
};

}  // namespace coretest
