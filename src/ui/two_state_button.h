// CTwoStateButton: a state button with exactly two looks, read with the key
// prefixes "<prefix>1" and "<prefix>2" (an on/off switch of the screens).
#pragma once

#include "ui/state_button.h"

class CTwoStateButton : public CStateButton {
 public:
  CTwoStateButton(CTextTable* table, CPicture* background, const char* prefix, const Point* position,
                  const CButtonSettings* first)
      : CStateButton(table, background, prefix, 2, position, first) {}
  virtual void EmptyOperation() {}
};
