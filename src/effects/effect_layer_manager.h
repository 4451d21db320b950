// The sixteen effect layers: their records and pictures, the one object of
// every effect class, the per-frame passes (begin, step with the move
// interpolation, draw, time and finish checks), the save point and the
// screen snapshot. The game reaches it only through CEffectFacade.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "effects/effect_layer.h"

class CEffect;
class CPicture;

constexpr int kEffectTableSize = 256;

class CEffectLayerManager {
 public:
  // Takes the screen size from the screen buffer, which must exist.
  CEffectLayerManager();
  ~CEffectLayerManager();
  CEffectLayerManager(const CEffectLayerManager&) = delete;
  CEffectLayerManager& operator=(const CEffectLayerManager&) = delete;

  int SetLayerVisible(int layer, int shown);
  void ResetAllLayers(int flag);
  CPicture* GetLayerPicture(int layer);
  void ResetLayer(int layer);
  void AttachPicture(int layer, int pictureIndex);
  // 1 = started or accepted, 0 = refused.
  int StartEffect(int layer, int effect, int count, const int32_t* params);
  // Pass 0 draws layers 0..14, any other pass layer 15.
  void Draw(int pass, int onlyShown);
  void BeginFrame();
  void AdvanceTime(int frames);
  void StepFrame();
  void CheckFinished();
  void SkipAll();
  void RequestRedrawIfAnimating();
  // Null for a layer outside 0..15.
  EffectLayer* GetLayerState(int layer);
  // selector 0 sourceStart, 1 sourceEnd, 2 moveStart, 3 moveEnd, 4 source,
  // 5 destination.
  void SetLayerRect(int layer, int selector, const int32_t rect[4]);
  // One step of transition pattern `pattern` of the transition effect's set
  // from one screen-sized picture to another; nothing when either is missing
  // or smaller than the screen.
  void DrawTransition(int pattern, CPicture* oldPicture, CPicture* newPicture, int step, int total);
  void RestartAll();
  void TakeSnapshot();
  void ShowSnapshot();
  void SetPointerPosition(int x, int y);
  void SetAnimationGate(int flag);
  void SaveLayers();
  void RestoreLayers();
  EffectLayer* GetSavedLayerState(int layer);

  // The stored form of the save point: 16 records of 1024 bytes.
  std::vector<uint8_t> WriteSavedLayers() const;
  // Replaces the live records with stored ones; the load restarts them
  // (RestartAll) once their pictures are back. The bytes
  // come from a save file: every record is checked and mended first (see
  // SanitizeLayer); 0 without touching anything when fewer than 16 records
  // are there.
  int ReadLiveLayers(std::span<const uint8_t> bytes);
  // 1 when every stored record names a known effect (or none) and a picture
  // index of -1 or a layer; the records are not taken.
  int CheckStoredLayers(std::span<const uint8_t> bytes) const;

  // Services for the effects.
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void GetLayerPosition(int layer, int& x, int& y) const;
  void GetLayerSize(int layer, int& w, int& h) const;
  static int IsOpaqueLayer(int layer);
  int GetLayerPictureIndex(int layer) const;
  uint32_t* GetSnapshotPixels();
  CPicture* GetSnapshot() { return snapshot_.get(); }
  uint8_t* ScratchBuffer() { return scratch_.data(); }
  size_t ScratchSize() const { return scratch_.size(); }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  int AnimationGate() const { return animationGate_; }
  // The object of an effect number, or null.
  CEffect* GetEffect(int effect) const;

 private:
  // A record from outside made safe to run: see the implementation.
  void SanitizeLayer(EffectLayer& record, int layer) const;
  CEffect* RunningEffect(const EffectLayer& record) const;

  int width_ = 0, height_ = 0;
  std::array<EffectLayer, kEffectLayerCount> layers_{};
  std::array<EffectLayer, kEffectLayerCount> savedLayers_{};
  std::vector<uint8_t> scratch_;
  std::array<std::unique_ptr<CEffect>, kEffectTableSize> effects_;
  std::array<std::unique_ptr<CPicture>, kEffectLayerCount> pictures_;
  std::unique_ptr<CPicture> snapshot_;
  std::array<int32_t, kEffectLayerCount> shown_{};
  int pointerX_ = 0, pointerY_ = 0;
  int animationGate_ = 1;
};
