// The game's share of the parts drawn over every screen: the work-picture pool
// that keeps the screen under them, the cache of the sys pictures, and the
// message window, which the engine's game reaches through its part hooks.
#include <new>

#include "parts/message_window.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "product/game.h"

void CGame::CreateScreenParts() {
  workPictures_.reset(new (std::nothrow) CWorkPicturePool());
  systemPictures_.reset(new (std::nothrow) CSystemPictureCache());
  SetGlobalSystemPictureCache(systemPictures_.get());
  if (!GetConfig().noMessageWindowFlag) {
    messageWindow_.reset(new (std::nothrow) CMessageWindow());
    SetScriptWindowNumber(0);
  }
}

void CGame::RestoreWorkPictures() {
  if (workPictures_) workPictures_->RestoreAll();
}

void CGame::DiscardWorkPictures() {
  if (workPictures_) workPictures_->DiscardAll();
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
