// The game's share of the parts drawn over every screen: the work-picture pool
// that keeps the screen under them, the cache of the sys pictures, the game
// mouse, the message cursor, the option and scene buttons, the message window
// (which the engine's game reaches through its part hooks) and the load meter.
#include <algorithm>
#include <memory>
#include <new>

#include "parts/decorated_button.h"
#include "parts/game_mouse.h"
#include "parts/load_meter.h"
#include "parts/message_cursor.h"
#include "parts/message_window.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "product/game.h"

void CGame::CreateScreenParts() {
  workPictures_.reset(new (std::nothrow) CWorkPicturePool());
  systemPictures_.reset(new (std::nothrow) CSystemPictureCache());
  SetGlobalSystemPictureCache(systemPictures_.get());
  // Pool slots: the mouse 0, the cursor 2, the option button 4 on, the scene
  // button 8 on, or after the option button's pieces when it has more than
  // three decorations (leaving the scene button one slot at least).
  const Config& config = GetConfig();
  const int lastSlot = CWorkPicturePool::kSlotCount - 1;
  const bool withScene = config.sceneButtonCreateFlag && (config.sceneButtonMode & 1);
  if (config.gameMouseCreateFlag) gameMouse_.reset(new (std::nothrow) CGameMouse(workPictures_.get(), 0));
  if (config.messageCursorCreateFlag)
    messageCursor_.reset(new (std::nothrow) CMessageCursor(workPictures_.get(), 2));
  if (config.optionButtonCreateFlag)
    optionButton_.reset(new (std::nothrow)
                            CDecoratedButton("optionButton", workPictures_.get(), 4, withScene ? lastSlot - 1 : lastSlot));
  const int sceneSlot = std::max(8, optionButton_ ? 4 + optionButton_->GetSlotCount() : 0);
  if (withScene)
    sceneButton_.reset(new (std::nothrow) CDecoratedButton("sceneButton", workPictures_.get(), sceneSlot, lastSlot));
  if (!config.noMessageWindowFlag) {
    messageWindow_.reset(new (std::nothrow) CMessageWindow());
    SetScriptWindowNumber(0);
  }
  if (GetConfig().fukaPrintFlag) SetLoadMeter(std::make_unique<CLoadMeter>(tables_.settings.GetTable()));
}

void CGame::RestoreWorkPictures() {
  if (workPictures_) workPictures_->RestoreAll();
}

void CGame::DiscardWorkPictures() {
  if (workPictures_) workPictures_->DiscardAll();
}

CPicture* CGame::GetCachedPicture(const char* name, int32_t) {
  return systemPictures_ ? FindSystemPicture(name) : nullptr;
}

void CGame::RestoreFirstWorkPicture() {
  if (workPictures_) workPictures_->Restore(0);
}

void CGame::PrintMessageWindowPart(int32_t show, int32_t withName, const Point* offset) {
  if (messageWindow_) messageWindow_->Print(show, withName, offset);
}

int CGame::HitTestMessageWindowPart(int32_t x, int32_t y, int32_t withName) {
  return messageWindow_ ? messageWindow_->HitTest(x, y, withName) : 0;
}

void CGame::SetMessageWindowPartLooks(int32_t config, int32_t script) {
  if (!messageWindow_) return;
  messageWindow_->SetConfigNumber(config);
  messageWindow_->SetScriptNumber(script);
}

int32_t CGame::GetMessageWindowPartConfigCount() {
  return messageWindow_ ? messageWindow_->GetConfigCount() : 1;
}

void CGame::PrintMessageCursorPart(int32_t kind) {
  if (!messageCursor_) return;
  messageCursor_->Animate(1);
  messageCursor_->Print(kind, 1);
}

void CGame::SetMessageCursorTextEnd(int32_t x, int32_t y) {
  if (messageCursor_) messageCursor_->SetTextEnd(x, y);
}

void CGame::PrintGameMousePart(int32_t x, int32_t y, int32_t extraStep) {
  if (!gameMouse_) return;
  gameMouse_->Animate(1);
  if (extraStep) gameMouse_->Animate(2);
  gameMouse_->Print(x, y, 0, 1);
}

int32_t CGame::CalcOptionButton() {
  if (!optionButton_ || GetMessageLock4()) return -1;
  return optionButton_->Calc(GetInputState());
}

int32_t CGame::CalcSceneButton() { return sceneButton_ ? sceneButton_->Calc(GetInputState()) : -1; }

void CGame::ResetOptionButton() {
  if (optionButton_) optionButton_->Reset();
}

void CGame::ResetSceneButton() {
  if (sceneButton_) sceneButton_->Reset();
}

int CGame::PrintOptionButton() {
  frame_.optionButtonPrintRequest = 0;
  if (!optionButton_) return 0;
  if (const int32_t lock = GetMessageLock4()) return lock;
  optionButton_->Print(1);
  return 1;
}

int CGame::PrintSceneButton() {
  frame_.sceneButtonPrintRequest = 0;
  if (!sceneButton_ || !IsSceneReplayMode()) return 0;
  sceneButton_->Print(1);
  return 1;
}
