// A button with decoration pictures around it, drawn over every screen: the
// game makes two, "optionButton" and "sceneButton". Each decoration and the
// button keep the screen under them in their own work-picture slots.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/picture.h"
#include "parts/screen_part.h"

class CButton;
class CInputState;

class CDecoratedButton : public CScreenPart {
 public:
  // Reads the section of that name: the button's keys with the section name
  // as prefix and the decorations "kazari1..n". The pieces take the pool slots
  // from firstSlot on, up to lastSlot (fewer decorations when they do not fit).
  CDecoratedButton(const char* section, CWorkPicturePool* pool, int firstSlot, int lastSlot);
  ~CDecoratedButton() override;

  virtual void Reset();
  // The button's result word, or -1.
  virtual int32_t Calc(const CInputState* input);
  // The decorations from the last to the first, then the button.
  virtual void Print(int32_t saveUnder);

  int32_t GetDecorationCount() const { return int32_t(pieces_.size()) - 1; }
  CButton* GetButton() const { return button_.get(); }

 private:
  struct Piece {
    int32_t x = 0, y = 0, w = 16, h = 16;
    std::unique_ptr<CPicture> picture;
  };
  // Piece 0 is the button.
  std::vector<Piece> pieces_;
  std::unique_ptr<CButton> button_;
};
