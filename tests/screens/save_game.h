// A game for the save-slot tests: the product's game with its own system file
// and mouse, two extension blocks of recognisable bytes, and a count of the
// restore calls a load makes (each still does the game's own restore).
#pragma once

#include <cstring>
#include <vector>

#include "product/game.h"
#include "sysdata/system_file.h"
#include "ui/mouse_state.h"

namespace screenstest {

class SaveGame : public CGame {
 public:
  SaveGame(host::Window* window, CSystemFile*, int32_t w, int32_t h, int32_t depth)
      : CGame(window, nullptr, w, h, depth) {
    systemFile_ = &file;
  }
  CSystemFile file;
  CMouseState mouse;
  int restores = 0;
  std::vector<std::vector<uint8_t>> loadedBlocks;

  CMouseState* GetMouseState() override { return &mouse; }
  void SaveExtensionBlock(uint8_t* payload, int32_t i) override {
    for (int32_t k = 0; k < GetExtSaveDataSize(i); ++k) payload[k] = uint8_t(0xA0 + i * 16 + k);
  }
  void LoadExtensionBlock(const uint8_t* payload, int32_t i) override {
    ++restores;
    loadedBlocks.emplace_back(payload, payload + GetExtSaveDataSize(i));
  }
  int RestoreInfo(const uint8_t* r) override { return ++restores, CGame::RestoreInfo(r); }
  int RestoreGameStatus(const uint8_t* r) override { return ++restores, CGame::RestoreGameStatus(r); }
  int RestoreGameVar(const uint8_t* r) override { return ++restores, CGame::RestoreGameVar(r); }
  int RestoreEffect(const uint8_t* r) override { return ++restores, CGame::RestoreEffect(r); }
  int RestoreEffectFileName(const uint8_t* r) override { return ++restores, CGame::RestoreEffectFileName(r); }
  int RestoreMessage(const uint8_t* r) override { return ++restores, CGame::RestoreMessage(r); }
  int RestoreOmakeClass(const uint8_t* r) override { return ++restores, CGame::RestoreOmakeClass(r); }
};

}  // namespace screenstest
