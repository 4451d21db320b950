// The game's share of the parts drawn over every screen: the work-picture pool
// that keeps the screen under them, the cache of the sys pictures and the
// load meter.
#include <memory>
#include <new>

#include "parts/load_meter.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "product/game.h"

void CGame::CreateScreenParts() {
  workPictures_.reset(new (std::nothrow) CWorkPicturePool());
  systemPictures_.reset(new (std::nothrow) CSystemPictureCache());
  SetGlobalSystemPictureCache(systemPictures_.get());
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
