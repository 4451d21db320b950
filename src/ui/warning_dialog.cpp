/*
 * Shows a picture with two buttons while open_ is set. The constructor settles place, size and
 * picture name, LoadPictures loads the images, and Open resets the buttons and lets Calc and Print
 * act. Close only clears the flag, so the owner calls RestoreUnder itself to bring the background
 * back.
 */
#include "ui/warning_dialog.h"

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "text/config_file.h"
#include "ui/picture_pool.h"
#include "ui/restore_rect.h"

namespace {
// The order must match kOk = 0 and kCancel = 1, which address the buttons.
const char* const kButtonNames[] = {"dialogOk", "dialogCancel"};
}  // namespace

CWarningDialog::CWarningDialog(CTextTable* table, CPicture* background, CPicture* dialogPicture,
                               const Defaults& defaults)
    : background_(background),
      picture_(dialogPicture),
      pictureName_(defaults.pictureName ? defaults.pictureName : ""),
      x_(defaults.x),
      y_(defaults.y),
      width_(defaults.width),
      height_(defaults.height),
      buttons_(table, 2, background, nullptr, kButtonNames) {
  CConfigFile config;
  config.SetTable(table);
  config.GetInt(&x_, "dialogX");
  config.GetInt(&y_, "dialogY");
  config.GetInt(&width_, "dialogSizeX");
  config.GetInt(&height_, "dialogSizeY");
  const char* text = nullptr;
  if (defaults.pictureKey && config.GetString(&text, defaults.pictureKey) && text) pictureName_ = text;
  for (int32_t i = 0; i < 2; ++i) {
    const Point p = buttons_.GetPosition(i);
    // Button places are relative to the dialog, so x_ and y_ must be read first: a button at 20,
    // 100 in a dialog at 236, 160 lands at 256, 260.
    buttons_.SetPosition(i, int32_t(int64_t(p.x) + x_), int32_t(int64_t(p.y) + y_));
    buttons_.SetPicture(i, GetPoolPicture(i == kOk ? defaults.okPool : defaults.cancelPool));
  }
  buttons_.SetCancelButton(kCancel, 1);
}

void CWarningDialog::LoadPictures() {
  LoadSystemPicture(picture_, pictureName_.c_str());
  for (int32_t i = 0; i < 2; ++i) {
    CPicture* p = buttons_.GetPicture(i);
    const char* name = buttons_.GetFileName(i);
    LoadSystemPicture(p, name);
  }
}

void CWarningDialog::Open() {
  open_ = 1;
  buttons_.Reset();
}

int32_t CWarningDialog::Calc(const CInputState* input) { return open_ ? buttons_.CalcIfEnabled(input) : -1; }

void CWarningDialog::Print(int32_t) {
  if (!open_) return;
  if (picture_) picture_->Blt(x_, y_, 1);
  buttons_.Print();
  AddUpdateRect(x_, y_, width_, height_);
}

void CWarningDialog::RestoreUnder() const { RestoreRect(background_, x_, y_, width_, height_); }
