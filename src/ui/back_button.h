// CBackButton: the screens' "back" button, a plain button that the right
// mouse button also presses, so that a right click leaves a screen.
#pragma once

#include "ui/button.h"

class CBackButton : public CButton {
 public:
  CBackButton(CTextTable* table, const char* prefix, CPicture* background) : CButton(table, prefix, background) {
    SetCancelButton(1);
  }
  virtual void EmptyOperation() {}
};
