// The OK/Cancel warning of the save screen, the system menu and the chart
// map: a dialog picture with two buttons ("dialogOk" and "dialogCancel")
// placed relative to the dialog's position, the cancel button also pressed
// by the right mouse button. The dialog picture is kept in a picture the
// screen lends (its spare picture); the screen's background restores the
// dialog's rectangle when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/button_group.h"

class CTextTable;
class CPicture;

class CWarningDialog {
 public:
  static constexpr int32_t kOk = 0, kCancel = 1;
  struct Defaults {
    int32_t x = 236, y = 160, width = 340, height = 145;
    const char* pictureKey = "fileNameDialog";
    const char* pictureName = "ta_dialog_4";
    int32_t okPool = 3, cancelPool = 4;  // picture-pool indices of the buttons' pictures
  };

  // Reads dialogX, dialogY, dialogSizeX, dialogSizeY, the picture key and
  // the two buttons' keys from the table.
  CWarningDialog(CTextTable* table, CPicture* background, CPicture* dialogPicture, const Defaults& defaults);

  // Loads "sys\<name>" into the dialog picture and the buttons' pictures.
  void LoadPictures();
  void Open();
  void Close() { open_ = 0; }
  int IsOpen() const { return open_; }
  // The buttons' result word (the button index as value), or -1.
  int32_t Calc(const CInputState* input);
  // The dialog picture masked, the buttons, and the dialog's update rectangle.
  void Print(int32_t fullUpdate);
  // The dialog's rectangle copied back from the background.
  void RestoreUnder() const;

  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  CButtonGroup& GetButtons() { return buttons_; }

 private:
  CPicture* background_;
  CPicture* picture_;
  std::string pictureName_;
  int32_t x_, y_, width_, height_;
  CButtonGroup buttons_;
  int32_t open_ = 0;
};
