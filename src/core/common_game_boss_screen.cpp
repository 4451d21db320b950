// The boss screen: the numeric-pad minus key covers whatever the game drew
// with a colour or a picture until it is pressed again, while the game goes
// on running behind it.
#include <string>

#include "core/common_game.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"

namespace {
constexpr int32_t kBossColour = 1, kBossPicture = 2;
}  // namespace

void CCommonGame::LoadBossSettings() {
  GetGameInt("bossComingType", &config_.bossComingType);
  config_.bossComingColorR = config_.bossComingColorG = config_.bossComingColorB = 0;
  if (config_.bossComingType < kBossColour) return;
  GetGameInt("bossComingColorR", &config_.bossComingColorR);
  GetGameInt("bossComingColorG", &config_.bossComingColorG);
  GetGameInt("bossComingColorB", &config_.bossComingColorB);
  if (config_.bossComingType != kBossPicture) return;
  const char* text = nullptr;
  if (GetGameString("bossComingFileName", &text)) config_.bossComingFileName = text;
  bossPicture_ = std::make_unique<CPicture>();
  bossPicture_->LoadDWQ(("sys\\" + config_.bossComingFileName).c_str());
}

void CCommonGame::PrintBossScreen() {
  RequestFullScreenUpdate();
  if (config_.bossComingType == kBossColour)
    FillScreen(config_.bossComingColorR, config_.bossComingColorG, config_.bossComingColorB);
  else if (config_.bossComingType == kBossPicture && bossPicture_)
    bossPicture_->Blt(0, 0, 0);
}
