// The front object of the visual-effect library: the game object creates one
// at start-up and reaches the sixteen effect layers only through it. Every
// operation forwards to the layer manager.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "effects/effect_layer.h"

class CEffectLayerManager;
class CPicture;

class CEffectFacade {
 public:
  CEffectFacade();
  ~CEffectFacade();
  CEffectFacade(const CEffectFacade&) = delete;
  CEffectFacade& operator=(const CEffectFacade&) = delete;

  void Release();

  int SetLayerVisible(int layer, int shown);
  void ResetAllLayers(int flag);
  CPicture* GetLayerPicture(int layer);
  void ResetLayer(int layer);
  void AttachPicture(int layer, int pictureIndex);
  int StartEffect(int layer, int effect, int count, const int32_t* params);
  void Draw(int pass, int onlyShown);
  void BeginFrame();
  void AdvanceTime(int frames);
  void StepFrame();
  void CheckFinished();
  void SkipAll();
  void RequestRedrawIfAnimating();
  EffectLayer* GetLayerState(int layer);
  void SetLayerRect(int layer, int selector, const int32_t rect[4]);
  void DrawTransition(int pattern, CPicture* oldPicture, CPicture* newPicture, int step, int total);
  void RestartAll();
  void TakeSnapshot();
  void ShowSnapshot();
  void SetPointerPosition(int x, int y);
  void SetAnimationGate(int flag);
  void SaveLayers();
  void RestoreLayers();
  EffectLayer* GetSavedLayerState(int layer);
  // The save record: the 16 saved records in stored form, and the load that
  // checks stored records and makes them the live ones (0 when too short).
  std::vector<uint8_t> WriteSavedLayers() const;
  int ReadLiveLayers(std::span<const uint8_t> bytes);
  // 1 when the stored records are whole and each names a known effect (or
  // none) and a picture index of -1 or a layer: what a load accepts.
  int CheckStoredLayers(std::span<const uint8_t> bytes) const;

  CEffectLayerManager* Manager() { return manager_.get(); }

 private:
  std::unique_ptr<CEffectLayerManager> manager_;
};
