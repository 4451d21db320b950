/*
 * Tests the owning pointer before each call to the effect layer manager, so callers may go on
 * calling during shutdown. The constructor creates the manager and Release destroys it for good,
 * since nothing here makes a second one. The work of a frame is split over BeginFrame,
 * AdvanceTime, StepFrame, Draw and CheckFinished, and their order is left to the caller. Layer
 * records and pictures handed out belong to the manager, so those pointers die with it.
 */
#include "effects/effect_facade.h"

#include "effects/effect_layer_manager.h"

CEffectFacade::CEffectFacade() : manager_(std::make_unique<CEffectLayerManager>()) {}

// Resetting an empty pointer does nothing, so an explicit Release before destruction does no harm.
CEffectFacade::~CEffectFacade() { Release(); }

void CEffectFacade::Release() { manager_.reset(); }

// After Release every operation does nothing and returns a neutral value.
int CEffectFacade::SetLayerVisible(int layer, int shown) {
  return manager_ ? manager_->SetLayerVisible(layer, shown) : 0;
}
void CEffectFacade::ResetAllLayers(int flag) {
  if (manager_) manager_->ResetAllLayers(flag);
}
CPicture* CEffectFacade::GetLayerPicture(int layer) {
  // Null means that the manager is gone; a layer number out of range is clamped by the manager
  // instead.
  return manager_ ? manager_->GetLayerPicture(layer) : nullptr;
}
void CEffectFacade::ResetLayer(int layer) {
  if (manager_) manager_->ResetLayer(layer);
}
void CEffectFacade::AttachPicture(int layer, int pictureIndex) {
  if (manager_) manager_->AttachPicture(layer, pictureIndex);
}
int CEffectFacade::StartEffect(int layer, int effect, int count, const int32_t* params) {
  // The manager also returns 0 for a start it refuses, so the caller cannot tell the two cases
  // apart.
  return manager_ ? manager_->StartEffect(layer, effect, count, params) : 0;
}
void CEffectFacade::Draw(int pass, int onlyShown) {
  if (manager_) manager_->Draw(pass, onlyShown);
}
void CEffectFacade::BeginFrame() {
  if (manager_) manager_->BeginFrame();
}
void CEffectFacade::AdvanceTime(int frames) {
  if (manager_) manager_->AdvanceTime(frames);
}
void CEffectFacade::StepFrame() {
  if (manager_) manager_->StepFrame();
}
void CEffectFacade::CheckFinished() {
  if (manager_) manager_->CheckFinished();
}
void CEffectFacade::SkipAll() {
  if (manager_) manager_->SkipAll();
}
void CEffectFacade::RequestRedrawIfAnimating() {
  if (manager_) manager_->RequestRedrawIfAnimating();
}
EffectLayer* CEffectFacade::GetLayerState(int layer) {
  return manager_ ? manager_->GetLayerState(layer) : nullptr;
}
void CEffectFacade::SetLayerRect(int layer, int selector, const int32_t rect[4]) {
  if (manager_) manager_->SetLayerRect(layer, selector, rect);
}
void CEffectFacade::DrawTransition(int pattern, CPicture* oldPicture, CPicture* newPicture, int step, int total) {
  if (manager_) manager_->DrawTransition(pattern, oldPicture, newPicture, step, total);
}
void CEffectFacade::RestartAll() {
  if (manager_) manager_->RestartAll();
}
void CEffectFacade::TakeSnapshot() {
  if (manager_) manager_->TakeSnapshot();
}
void CEffectFacade::ShowSnapshot() {
  if (manager_) manager_->ShowSnapshot();
}
void CEffectFacade::SetPointerPosition(int x, int y) {
  if (manager_) manager_->SetPointerPosition(x, y);
}
void CEffectFacade::SetAnimationGate(int flag) {
  if (manager_) manager_->SetAnimationGate(flag);
}
void CEffectFacade::SaveLayers() {
  if (manager_) manager_->SaveLayers();
}
void CEffectFacade::RestoreLayers() {
  if (manager_) manager_->RestoreLayers();
}
EffectLayer* CEffectFacade::GetSavedLayerState(int layer) {
  return manager_ ? manager_->GetSavedLayerState(layer) : nullptr;
}
int CEffectFacade::ReadLiveLayers(std::span<const uint8_t> bytes) {
  return manager_ ? manager_->ReadLiveLayers(bytes) : 0;
}
int CEffectFacade::CheckStoredLayers(std::span<const uint8_t> bytes) const {
  // Without a manager nothing is rejected and the answer is 1, whereas ReadLiveLayers then returns
  // 0 and loads nothing.
  return manager_ ? manager_->CheckStoredLayers(bytes) : 1;
}
std::vector<uint8_t> CEffectFacade::WriteSavedLayers() const {
  return manager_ ? manager_->WriteSavedLayers() : std::vector<uint8_t>{};
}
