/*
 * Runs the sixteen effect layers: each has a record, a picture and a visibility flag, while the
 * effect objects sit in one table and are looked up by the number in the record. AdvanceTime moves
 * the counters, StepFrame turns them into destination rectangles, Draw paints from those
 * rectangles, and CheckFinished settles layers whose counter has reached the duration. Saving and
 * restoring copy only the records, so RestartAll must follow whenever records are replaced, to let
 * effects rebuild what they keep elsewhere.
 */
#include "effects/effect_layer_manager.h"

#include <algorithm>
#include <cstring>

#include "effects/effect.h"
#include "effects/effect_table.h"
#include "effects/picture_transitions.h"
#include "transitions/transition_pattern.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr int kBackgroundLayers = 4;
constexpr int kLastPass0Layer = 14;
constexpr int kPass1Layer = 15;

bool IsLayer(int layer) { return layer >= 0 && layer < kEffectLayerCount; }

// a / d to the nearest integer, halves away from zero. Worked in 64 bits so
// that records from a save file cannot overflow; the result is the 32-bit one
// whenever that one exists.
int32_t RoundedQuotient(int64_t a, int64_t d) {
  // The divisor must not be 0. Half of it is added to the magnitude before the truncating
  // division: 5 / 2 gives (5 + 1) / 2 = 3, and -5 / 2 gives -((1 + 5) / 2) = -3.
  const int64_t h = d >> 1;
  return int32_t(a >= 0 ? (a + h) / d : -((h - a) / d));
}

}  // namespace

CEffectLayerManager::CEffectLayerManager()
    : width_(GetScreenWidth()), height_(GetScreenHeight()), scratch_(size_t(std::max(width_, height_)) * 32) {
  // The snapshot is made first: effect constructors may rely on it.
  snapshot_ = std::make_unique<CPicture>(width_, height_, 0);
  // The layer pictures are still null here, so an effect constructor may keep the manager pointer
  // but must not use a layer picture.
  CreateEffectTable(this, effects_);
  for (auto& picture : pictures_) picture = std::make_unique<CPicture>();
  shown_.fill(1);
  for (auto& effect : effects_)
    if (effect) effect->Configure(0, -1);
  ResetAllLayers(0);
  animationGate_ = 1;
}

// Effects go after the layer pictures, so their destructors must not touch those; the snapshot is
// reset by neither loop and still exists while they run.
CEffectLayerManager::~CEffectLayerManager() {
  for (auto& picture : pictures_) picture.reset();
  for (auto& effect : effects_) effect.reset();
}

CEffect* CEffectLayerManager::GetEffect(int effect) const {
  // Null covers both a number outside the table and an empty slot, so callers need a single test.
  return effect >= 0 && effect < kEffectTableSize ? effects_[effect].get() : nullptr;
}

CEffect* CEffectLayerManager::RunningEffect(const EffectLayer& record) const {
  return record.effect == -1 ? nullptr : GetEffect(record.effect);
}

int CEffectLayerManager::SetLayerVisible(int layer, int shown) {
  // The flag lives outside the record: resetting, saving or loading layers leaves it alone, and
  // Draw looks at it only when onlyShown is 1.
  if (IsLayer(layer)) shown_[layer] = shown;
  return layer;
}

void CEffectLayerManager::ResetAllLayers(int) {
  for (int layer = 0; layer < kEffectLayerCount; ++layer) ResetLayer(layer);
}

CPicture* CEffectLayerManager::GetLayerPicture(int layer) {
  // Out-of-range numbers are clamped rather than refused: -1 gives the picture of layer 0, and 20
  // that of layer 15.
  return pictures_[std::clamp(layer, 0, kEffectLayerCount - 1)].get();
}

void CEffectLayerManager::ResetLayer(int layer) {
  if (!IsLayer(layer)) return;
  EffectLayer& r = layers_[layer];
  r.active = 0;
  r.pictureIndex = -1;
  r.effect = 0;
  const EffectRect screen{0, 0, width_, height_};
  // Equal start and end rectangles leave nothing to glide. The parameters, the private words and
  // the picture object keep their contents.
  r.source = r.destination = r.sourceStart = r.moveStart = r.sourceEnd = r.moveEnd = screen;
  r.counter = 0;
  r.duration = 0;
  r.opaque = IsOpaqueLayer(layer);
}

void CEffectLayerManager::AttachPicture(int layer, int pictureIndex) {
  if (!IsLayer(layer) || (pictureIndex != -1 && !IsLayer(pictureIndex))) return;
  if (pictureIndex == -1) {
    // Index -1 detaches: the whole layer is reset, which also ends its effect.
    ResetLayer(layer);
    return;
  }
  EffectLayer& r = layers_[layer];
  r.active = 1;
  r.pictureIndex = pictureIndex;
  const CPicture& picture = *pictures_[pictureIndex];
  // The size is read now, so the picture must have its final dimensions before it is attached. The
  // effect number, counter and duration stay as they were.
  const EffectRect whole{0, 0, picture.GetWidth(), picture.GetHeight()};
  r.source = r.destination = r.sourceStart = r.moveStart = r.sourceEnd = r.moveEnd = whole;
}

int CEffectLayerManager::StartEffect(int layer, int effect, int count, const int32_t* params) {
  if (!IsLayer(layer)) return 0;
  CEffect* object = effect == -1 ? nullptr : GetEffect(effect);
  if (!object) return 0;
  // Effect 1 reports success without a Start, so whatever the layer is running carries on
  // unchanged.
  if (effect == 1) return 1;
  return object->Start(layers_[layer], count, params, layer);
}

void CEffectLayerManager::Draw(int pass, int onlyShown) {
  int first = kPass1Layer, last = kPass1Layer;
  if (pass == 0) {
    bool covered = false;
    for (int layer = 0; layer < kBackgroundLayers && !covered; ++layer) {
      const EffectLayer& r = layers_[layer];
      // One active background layer that has a picture and does not run effect 66, or that runs 79
      // or 54, is enough to skip the fill.
      covered = r.active == 1 &&
                ((r.pictureIndex != -1 && r.effect != 66) || r.effect == 79 || r.effect == 54);
    }
    if (!covered) FillScreen(0, -1, -1);
    first = 0;
    last = kLastPass0Layer;
  }
  // Ascending order puts higher layers over lower ones. Pass 0 covers layers 0 to 14, and any
  // other pass only layer 15.
  for (int layer = first; layer <= last; ++layer) {
    if (onlyShown == 1 && shown_[layer] == 0) continue;
    EffectLayer& r = layers_[layer];
    CEffect* effect = r.active == 1 ? RunningEffect(r) : nullptr;
    if (!effect) continue;
    if (r.pictureIndex != -1 && effect->DrawsPicture(r, layer))
      pictures_[layer]->BltRect(r.destination.x, r.destination.y, r.source.x, r.source.y, r.destination.w,
                                r.destination.h, IsOpaqueLayer(layer) ? 0 : 1);
    effect->Draw(r, layer);
  }
}

void CEffectLayerManager::BeginFrame() {
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer& r = layers_[layer];
    if (r.active != 1) continue;
    if (CEffect* effect = GetEffect(r.effect)) effect->BeginFrame(r, layer);
  }
}

void CEffectLayerManager::AdvanceTime(int frames) {
  bool update = false;
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer& r = layers_[layer];
    if (r.active != 1 || r.effect == -1 || r.counter >= r.duration) continue;
    // The sum is made in 64 bits and held to the duration: 95 + 10 with a duration of 100 gives
    // 100. A layer already at its duration was skipped above, so this loop calls Finish only on
    // arrival.
    r.counter = int32_t(std::min<int64_t>(int64_t(r.counter) + frames, r.duration));
    if (r.counter != r.duration) continue;
    if (CEffect* effect = GetEffect(r.effect)) update |= effect->Finish(r, layer) != 0;
  }
  if (update) RequestFullUpdate();
}

void CEffectLayerManager::StepFrame() {
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer& r = layers_[layer];
    if (r.active != 1) continue;
    // Both values are taken before Step, so an effect that changes them there does not alter this
    // frame's glide.
    const int32_t counter = r.counter, duration = r.duration;
    if (CEffect* effect = RunningEffect(r)) effect->Step(r, layer);
    if (r.pictureIndex == -1) continue;
    if (counter < duration && duration != 0) {
      auto glide = [&](int32_t from, int32_t to) {
        // From 100 to 0 at counter 3 of 8, the offset is -300 / 8 = -37.5, rounded to -38, which
        // gives 62.
        return int32_t(from + int64_t(RoundedQuotient((int64_t(to) - from) * counter, duration)));
      };
      r.destination.x = glide(r.moveStart.x, r.moveEnd.x);
      r.destination.y = glide(r.moveStart.y, r.moveEnd.y);
      // The size does not glide: it stays that of moveStart until the move ends, then the whole of
      // moveEnd applies.
      r.destination.w = r.moveStart.w;
      r.destination.h = r.moveStart.h;
    } else {
      r.destination = r.moveEnd;
    }
  }
}

void CEffectLayerManager::CheckFinished() {
  bool update = false;
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer& r = layers_[layer];
    // The active flag is not tested in this loop, so Finish must also cope with a layer that is
    // off.
    if (r.counter < r.duration) continue;
    if (CEffect* effect = RunningEffect(r)) update |= effect->Finish(r, layer) != 0;
  }
  for (EffectLayer& r : layers_) {
    // The counter is tested again after the Finish calls, so an effect that has set it back below
    // the duration keeps its start rectangles. For the others start becomes end, and
    // RequestRedrawIfAnimating no longer sees a move.
    if (r.active != 1 || r.counter < r.duration) continue;
    r.moveStart = r.moveEnd;
    r.sourceStart = r.sourceEnd;
  }
  if (update) RequestFullUpdate();
}

void CEffectLayerManager::SkipAll() {
  // Finish is not called here; the next CheckFinished does that, because the counter now equals
  // the duration.
  for (EffectLayer& r : layers_) r.counter = r.duration;
  for (EffectLayer& r : layers_) {
    if (r.active != 1 || r.duration <= 0) continue;
    r.destination.x = r.moveEnd.x;
    r.destination.y = r.moveEnd.y;
  }
}

void CEffectLayerManager::RequestRedrawIfAnimating() {
  for (const EffectLayer& r : layers_) {
    if (r.active != 1) continue;
    // These three effects need no redraw by themselves, but a layer running one still counts as
    // animating while its start and end rectangles differ. The first animating layer settles the
    // question.
    const bool still = r.effect == 0 || r.effect == 54 || r.effect == 66;
    if (!still || !(r.moveStart == r.moveEnd) || !(r.sourceStart == r.sourceEnd)) {
      SetFullUpdate(1);
      return;
    }
  }
}

EffectLayer* CEffectLayerManager::GetLayerState(int layer) { return IsLayer(layer) ? &layers_[layer] : nullptr; }

EffectLayer* CEffectLayerManager::GetSavedLayerState(int layer) {
  return IsLayer(layer) ? &savedLayers_[layer] : nullptr;
}

void CEffectLayerManager::SetLayerRect(int layer, int selector, const int32_t rect[4]) {
  if (!IsLayer(layer) || !rect) return;
  EffectLayer& r = layers_[layer];
  // The selector order differs from the field order of the record: 3, for example, means moveEnd.
  // A destination set through 5 lasts only until the next StepFrame if the layer is active and has
  // a picture.
  EffectRect* targets[] = {&r.sourceStart, &r.sourceEnd, &r.moveStart, &r.moveEnd, &r.source, &r.destination};
  if (selector < 0 || selector >= int(std::size(targets))) return;
  *targets[selector] = EffectRect{rect[0], rect[1], rect[2], rect[3]};
}

void CEffectLayerManager::DrawTransition(int pattern, CPicture* oldPicture, CPicture* newPicture, int step,
                                         int total) {
  // The patterns belong to the object in slot 59; an empty slot or another type yields null, and
  // the request is dropped below.
  const auto* transition = dynamic_cast<const CEffectTransition*>(GetEffect(59));
  CTransitionPattern* drawer = transition ? transition->GetPattern(pattern) : nullptr;
  auto covers = [this](const CPicture* p) { return p && p->GetWidth() >= width_ && p->GetHeight() >= height_; };
  if (!drawer || !covers(oldPicture) || !covers(newPicture)) return;
  // A total of at least 1 keeps the clamp range valid; step 12 of 10 is then drawn as 10 of 10.
  total = std::max(total, 1);
  drawer->Draw(oldPicture, newPicture, std::clamp(step, 0, total), total, nullptr, nullptr);
}

void CEffectLayerManager::RestartAll() {
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer& r = layers_[layer];
    if (r.active != 1) continue;
    if (CEffect* effect = RunningEffect(r)) effect->Restart(r, layer);
  }
}

uint32_t* CEffectLayerManager::GetSnapshotPixels() { return snapshot_->GetPixels(); }

// Both copies are one block; they run only while the screen has the size the
// snapshot was made with.
void CEffectLayerManager::TakeSnapshot() {
  uint32_t* screen = GetScreenPixels();
  if (!screen || GetScreenWidth() != width_ || GetScreenHeight() != height_ || !snapshot_->GetPixels()) return;
  std::memcpy(snapshot_->GetPixels(), screen, size_t(width_) * height_ * 4);
}

void CEffectLayerManager::ShowSnapshot() {
  uint32_t* screen = GetScreenPixels();
  if (!screen || GetScreenWidth() != width_ || GetScreenHeight() != height_ || !snapshot_->GetPixels()) return;
  std::memcpy(screen, snapshot_->GetPixels(), size_t(width_) * height_ * 4);
}

void CEffectLayerManager::SetPointerPosition(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
}

void CEffectLayerManager::SetAnimationGate(int flag) { animationGate_ = flag; }

void CEffectLayerManager::SaveLayers() { savedLayers_ = layers_; }

void CEffectLayerManager::RestoreLayers() {
  layers_ = savedLayers_;
  // The restored records may name effects whose other state has since moved on, so they are
  // rebuilt at once.
  RestartAll();
}

std::vector<uint8_t> CEffectLayerManager::WriteSavedLayers() const {
  std::vector<uint8_t> out;
  out.reserve(kEffectLayerCount * kEffectLayerBytes);
  // The saved copy is written, not the live layers, so SaveLayers must run first to capture the
  // present state.
  for (const EffectLayer& r : savedLayers_) WriteEffectLayer(r, &out);
  return out;
}

int CEffectLayerManager::ReadLiveLayers(std::span<const uint8_t> bytes) {
  if (bytes.size() < kEffectLayerCount * kEffectLayerBytes) return 0;
  // Records are read and sanitized in a local array, so the live layers never hold an unchecked
  // effect number or picture index. Bytes after the sixteenth record are ignored.
  std::array<EffectLayer, kEffectLayerCount> loaded{};
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    ReadEffectLayer(bytes.subspan(layer * kEffectLayerBytes), &loaded[layer]);
    SanitizeLayer(loaded[layer], layer);
  }
  layers_ = loaded;
  RestartAll();
  return 1;
}

int CEffectLayerManager::CheckStoredLayers(std::span<const uint8_t> bytes) const {
  if (bytes.size() < kEffectLayerCount * kEffectLayerBytes) return 0;
  for (int layer = 0; layer < kEffectLayerCount; ++layer) {
    EffectLayer record{};
    ReadEffectLayer(bytes.subspan(layer * kEffectLayerBytes), &record);
    // Rejects the values that SanitizeLayer would replace, without changing any layer.
    if (record.pictureIndex != -1 && !IsLayer(record.pictureIndex)) return 0;
    if (record.effect != -1 && !GetEffect(record.effect)) return 0;
  }
  return 1;
}

// A record read from a save file: an effect number that names no effect makes
// the layer a reset one (nothing can call through it), a picture index that is
// neither -1 nor a layer becomes -1, and the opaque word is the layer's own.
// Counters and rectangles may hold any value: every use of them is checked or
// worked in 64 bits.
void CEffectLayerManager::SanitizeLayer(EffectLayer& record, int layer) const {
  if (record.pictureIndex != -1 && !IsLayer(record.pictureIndex)) record.pictureIndex = -1;
  // Effect -1 passes as it is, because RunningEffect treats it as nothing to run.
  if (record.effect != -1 && !GetEffect(record.effect)) {
    const EffectRect screen{0, 0, width_, height_};
    record.active = 0;
    record.pictureIndex = -1;
    record.effect = 0;
    record.source = record.destination = record.sourceStart = record.moveStart = record.sourceEnd =
        record.moveEnd = screen;
    record.counter = record.duration = 0;
  }
  record.opaque = IsOpaqueLayer(layer);
}

void CEffectLayerManager::GetLayerPosition(int layer, int& x, int& y) const {
  const EffectLayer& r = layers_[std::clamp(layer, 0, kEffectLayerCount - 1)];
  x = r.destination.x;
  y = r.destination.y;
}

void CEffectLayerManager::GetLayerSize(int layer, int& w, int& h) const {
  const EffectLayer& r = layers_[std::clamp(layer, 0, kEffectLayerCount - 1)];
  w = r.destination.w;
  h = r.destination.h;
}

// Layers 0 to 3 and 14 are opaque; the result goes into the record and also picks the blit mode in
// Draw.
int CEffectLayerManager::IsOpaqueLayer(int layer) { return (layer >= 0 && layer < kBackgroundLayers) || layer == 14; }

int CEffectLayerManager::GetLayerPictureIndex(int layer) const {
  return IsLayer(layer) ? layers_[layer].pictureIndex : -1;
}
