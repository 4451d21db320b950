/*
 * Draws the message window and, if the settings have one, the name window over it, and tells
 * whether a point lies on either. The constructor reads the places, sizes and name tables and
 * loads the first pictures. A new look number takes effect at the next Print, where Draw lets the
 * picture follow it.
 */
#include "parts/message_window.h"

CMessageWindow::CMessageWindow() {
  config_.Load("messageWindow", 64);
  int32_t configCount = 1, scriptCount = 1;
  config_.GetInt(&configCount, "windowNumberConfig");
  config_.GetInt(&scriptCount, "windowNumberScript");
  looks_.SetCounts(configCount, scriptCount);

  const char* windowBase = "ta_meswin";
  config_.GetString(&windowBase, "filenameWindow");
  windowNames_ = ReadLookNames(&config_, "filenameWindow", windowBase, looks_.ConfigCount(), looks_.ScriptCount());
  config_.GetInt(&window_.x, "printX");
  config_.GetInt(&window_.y, "printY");
  config_.GetInt(&window_.w, "sizeX");
  config_.GetInt(&window_.h, "sizeY");

  config_.GetInt(&nameWindowFlag_, "nameWindowFlag");
  config_.GetInt(&name_.x, "namePrintX");
  config_.GetInt(&name_.y, "namePrintY");
  config_.GetInt(&name_.w, "nameSizeX");
  config_.GetInt(&name_.h, "nameSizeY");
  const char* nameBase = "ta_namewin";
  config_.GetString(&nameBase, "filenameNameWindow");
  nameNames_ = ReadLookNames(&config_, "filenameNameWindow", nameBase, looks_.ConfigCount(), looks_.ScriptCount());

  windowPicture_.Follow(windowNames_, looks_);
  // Without the flag the name picture is never loaded, since Print tests the same flag.
  if (nameWindowFlag_) namePicture_.Follow(nameNames_, looks_);
}

CMessageWindow::~CMessageWindow() { CMessageWindow::Release(); }

void CMessageWindow::Release() {
  // Only the pixels go; the LookPicture keeps its loaded look numbers, so a later Follow with the
  // same look does not load the picture again.
  windowPicture_.Picture().Release();
  namePicture_.Picture().Release();
  config_.Release();
}

void CMessageWindow::Draw(LookPicture& picture, const std::vector<std::string>& names, const LookNumbers& looks,
                          const Area& area, const Point* offset) {
  picture.Follow(names, looks);
  const int64_t x = int64_t(area.x) + (offset ? offset->x : 0);
  const int64_t y = int64_t(area.y) + (offset ? offset->y : 0);
  // The sums are made in 64 bits, and a position that does not fit an int is not drawn instead of
  // wrapping round to another place.
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
  picture.Picture().BltRect(int(x), int(y), 0, 0, area.w, area.h, 1);
}

void CMessageWindow::Print(int32_t show, int32_t withName, const Point* offset) {
  if (!show) return;
  Draw(windowPicture_, windowNames_, looks_, window_, offset);
  if (withName && nameWindowFlag_) Draw(namePicture_, nameNames_, looks_, name_, offset);
}

int CMessageWindow::HitTest(int32_t x, int32_t y, int32_t withName) const {
  // Tests the configured areas, without the offset given to Print. With the default window, y from
  // 300 to 479 is inside and 480 is not.
  if (window_.Contains(x, y)) return 1;
  return withName && nameWindowFlag_ && name_.Contains(x, y) ? 1 : 0;
}
