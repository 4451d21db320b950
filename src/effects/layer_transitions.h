// Effects that combine a layer's picture with another layer's picture, a
// mask, the screen snapshot or time: a cross-fade between two layers (40), a
// transition through a grey mask picture (60), a ripple spreading from a point
// while cross-fading (69), a band opening from the centre line (84), the
// picture dropping off the screen in jittering rows (48), a glass pane that
// shifts what lies behind its mask (72), a window of frames in which the
// picture shows (75) and a fogged pane that the pointer wipes clear (97).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "effects/layer_transitions_directions.h"
#include "effects/overlay_effect.h"
#include "host/aligned_buffer.h"

class CEffectLayerCrossFade : public COverlayEffect {
 public:
  explicit CEffectLayerCrossFade(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

 private:
  // The own and the partner picture's percents at the record's counter.
  static void Percents(const EffectLayer& record, int& own, int& partner);
};

class CEffectJitterDrop : public COverlayEffect {
 public:
  explicit CEffectJitterDrop(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

class CEffectMaskTransition : public COverlayEffect {
 public:
  explicit CEffectMaskTransition(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  int Finish(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

// Keeps a direction table of every screen pixel about the centre it was made
// for (rebuilt when a start names another centre) and the ripple's radius
// profile of the frame, shared by the layers that run it.
class CEffectDistortCrossFade : public COverlayEffect {
 public:
  explicit CEffectDistortCrossFade(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  // How often the direction table was made.
  int TableBuilds() const { return builds_; }

 private:
  using Direction = RippleDirection;  // radius: an index into the profile
  void BuildTable(int32_t cx, int32_t cy);
  // The direction of every screen pixel, as many as the table holds.
  std::span<Direction> Table() const {
    return {reinterpret_cast<Direction*>(table_.Data()), table_.Size() / sizeof(Direction)};
  }

  int profileSize_;
  std::vector<int16_t> profile_;
  // Taken zeroed with the game and made resident by the page store while
  // the game idles, so that the frame a ripple starts meets no fresh memory
  // for it (its first write would otherwise fault in every page).
  host::AlignedBuffer table_;
  bool valid_ = false;
  int32_t centreX_ = 0, centreY_ = 0, keyRow_ = 0;
  int builds_ = 0;
};

class CEffectMaskShift : public COverlayEffect {
 public:
  explicit CEffectMaskShift(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

// Keeps a seen flag for each layer: set once the layer drew after its start.
class CEffectFrameWindow : public COverlayEffect {
 public:
  explicit CEffectFrameWindow(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 1, 16) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
  int DrawsPicture(EffectLayer& record, int layer) override;

 private:
  std::array<bool, 16> seen_{};
};

class CEffectCenterOpen : public COverlayEffect {
 public:
  explicit CEffectCenterOpen(CEffectLayerManager* manager) : COverlayEffect(manager, 1, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;
};

// Keeps the random blot stamps made at construction and the last pointer
// position. It changes the layer picture's mask plane in place.
class CEffectMaskWipe : public COverlayEffect {
 public:
  explicit CEffectMaskWipe(CEffectLayerManager* manager);
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Step(EffectLayer& record, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  static constexpr int kSmallSide = 32, kLargeSide = 128;

 private:
  std::array<std::array<uint8_t, kSmallSide * kSmallSide>, 4> small_{};
  // The two large stamps one after the other: 256 rows of 128 bytes.
  std::array<uint8_t, 2 * kLargeSide * kLargeSide> large_{};
  int lastX_ = -1, lastY_ = -1;
  std::array<int32_t, 32> blotX_{}, blotY_{};
};
