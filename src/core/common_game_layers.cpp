// The game's side of the sixteen effect layers: the layer services the
// screens call every frame (step, draw passes, time, skip), the script's
// layer commands and visibility bits, the layer pictures of the game section
// and the screen snapshot. The layers themselves live in the effect front
// object, which the game owns from construction to teardown.
#include <cstdio>
#include <string>

#include "core/common_game.h"
#include "core/script_codes.h"
#include "effects/effect_facade.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/message_box.h"

namespace {

constexpr int32_t kLayerRectSelectorMoveStart = 2;
constexpr int32_t kLayerRectSelectorMoveEnd = 3;
constexpr int32_t kLayerRectSelectorDestination = 5;

bool IsLayer(int32_t layer) { return layer >= 0 && layer < kEffectLayerCount; }

// A picture named "bg001" lies in the folder named by its first two
// characters, in small letters: "bg\bg001". A name shorter than that stands
// for itself.
std::string LayerPicturePath(const char* name) {
  std::string path(name);
  if (path.size() < 2) return path;
  std::string folder = path.substr(0, 2);
  for (char& c : folder)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return folder + "\\" + path;
}

// Loads the layer's picture by its path; when another layer holds that
// file as it was loaded (a change of scene loads the new background into a
// spare layer for the transition and then into the one that keeps it), its
// pixels are copied instead of decoding the file a second time.
int LoadLayerPicture(CEffectFacade& effects, int32_t layer, const std::string& path) {
  CPicture* picture = effects.GetLayerPicture(layer);
  if (!picture) return 0;
  // A layer already under that name keeps what it holds, as a load leaves it.
  if (picture->IsLoaded() && path == picture->GetName()) return picture->LoadDWQ(path.c_str());
  for (int32_t other = 0; other < kEffectLayerCount; ++other) {
    const CPicture* source = other != layer ? effects.GetLayerPicture(other) : nullptr;
    if (source && picture->CopyLoaded(path.c_str(), *source)) return 1;
  }
  return picture->LoadDWQ(path.c_str());
}

}  // namespace

void CCommonGame::StepLayers() {
  if (effects_) effects_->StepFrame();
}

void CCommonGame::AdvanceLayerTime(int32_t frames) {
  if (effects_) effects_->AdvanceTime(frames);
}

void CCommonGame::SkipLayerEffects() {
  if (!effects_) return;
  effects_->SkipAll();
  effects_->CheckFinished();
}

void CCommonGame::DrawLayers(int32_t pass) {
  if (!effects_) return;
  if (pass == 0) effects_->RequestRedrawIfAnimating();
  // While a back script runs it decides what shows, so hidden layers draw too.
  if (IsFullUpdate()) effects_->Draw(pass, backScriptFlag_ ? 0 : 1);
  if (pass == 1) effects_->CheckFinished();
}

void CCommonGame::SetLayerVisibility(uint32_t hiddenBits) {
  script_.layerHidden = hiddenBits;
  if (!effects_) return;
  for (int32_t layer = 0; layer < kEffectLayerCount; ++layer)
    effects_->SetLayerVisible(layer, (hiddenBits >> layer) & 1 ? 0 : 1);
}

CPicture* CCommonGame::GetBufferPicture(int32_t layer) {
  return effects_ ? effects_->GetLayerPicture(layer) : nullptr;
}

void CCommonGame::SnapshotScreen() {
  if (effects_) effects_->TakeSnapshot();
}

void CCommonGame::RestoreScreenSnapshot() {
  if (effects_) effects_->ShowSnapshot();
}

void CCommonGame::LayerCommand(int32_t code, int32_t count, const void* data) {
  if (!effects_) return;
  const auto* values = static_cast<const int32_t*>(data);
  const bool fastSkip = skipFlag_ && script_.fastSkip;
  switch (code) {
    case kCommandResetAllLayers:
      effects_->ResetAllLayers(0);
      return;
    case kCommandResetLayer:
      if (values && count >= 1) effects_->ResetLayer(values[0]);
      return;
    case kCommandLayerEffect: {
      if (fastSkip || !values || count < 2) return;
      const int32_t layer = values[0], effect = values[1];
      if (effect == -1)
        effects_->ResetLayer(layer);
      else
        effects_->StartEffect(layer, effect, count - 2, values + 2);
      return;
    }
    case kCommandLayerRects:
      if (!values || count < 9) return;
      effects_->SetLayerRect(values[0], kLayerRectSelectorMoveStart, values + 1);
      effects_->SetLayerRect(values[0], kLayerRectSelectorMoveEnd, values + 5);
      effects_->SetLayerRect(values[0], kLayerRectSelectorDestination, values + 1);
      return;
    case kCommandLayerPicture: {
      // The layer number is the count; the data is the picture's name.
      const auto* name = static_cast<const char*>(data);
      if (fastSkip || !name || !IsLayer(count)) return;
      const std::string path = LayerPicturePath(name);
      // A picture that cannot be read is reported; the layer is attached all
      // the same, to the picture as it was (or to none, which covers nothing).
      if (!LoadLayerPicture(*effects_, count, path))
        host::ShowMessageBox(path, "SystemCommand LOADDWQ ERROR", host::kMbOk);
      effects_->AttachPicture(count, count);
      return;
    }
    default:
      return;
  }
}

void CCommonGame::InitLayerPictures() {
  if (!effects_) return;
  for (int32_t n = 1; n <= kEffectLayerCount; ++n) {
    CPicture* picture = effects_->GetLayerPicture(n - 1);
    char key[64];
    if (config_.pictureBufferInitSizeFlag) {
      int32_t w = 0, h = 0;
      std::snprintf(key, sizeof key, "pictureBufferSizeX%d", n);
      GetGameInt(key, &w);
      std::snprintf(key, sizeof key, "pictureBufferSizeY%d", n);
      GetGameInt(key, &h);
      if (w > 0 && h > 0) picture->Resize(w, h);
    }
    if (config_.pictureBufferInitLoadFlag) {
      const char* name = nullptr;
      std::snprintf(key, sizeof key, "pictureBufferFileName%d", n);
      if (GetGameString(key, &name)) picture->LoadDWQ(name);
    }
  }
}
