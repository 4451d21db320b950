// CSlider: a horizontal bar that shows a value 0..max by the drawn width of
// a bar picture, with an optional knob, set by pressing and dragging with the
// left mouse button. It redraws only what it covers, from a screen-sized
// picture of what lies under it.
#pragma once

#include <cstdint>

class CPicture;
class CMouseState;

class CSlider {
 public:
  // A maximum below 1 becomes 1; value 0, no knob, not dragging.
  CSlider(CPicture* bar, int32_t max, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
          int32_t srcY, int masked, CPicture* background, int extra);

  // The value held to 0..max; the next Print redraws; a drag ends.
  void SetValue(int32_t value);
  int32_t GetValue() const { return value_; }
  // The new value while pressed or dragged (also in the frame of the
  // release), else -1.
  int32_t Calc(const CMouseState& mouse);
  // Nothing unless the screen is redrawn whole, the value changed or redraw
  // is set; dimmed draws the bar at 50 %.
  void Print(int redraw, int dimmed);
  int IsDragging() const { return dragging_; }

  // The value a pointer at x gives, rounded to the nearest step; 0 for a bar
  // without width.
  int32_t ValueAt(int32_t x) const;
  // The knob's picture, its offset from the bar's value point and its size.
  void SetKnob(CPicture* knob, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height);
  int GetExtraFlag() const { return extra_; }

 private:
  bool InHitArea(int32_t x, int32_t y) const;
  int32_t KnobX(int32_t value) const;

  CPicture* bar_;
  CPicture* knob_ = nullptr;
  CPicture* background_;
  int32_t max_;
  int32_t x_, y_, width_, height_;
  int32_t srcX_, srcY_;
  int32_t masked_;
  int32_t extra_;
  int32_t hasKnob_ = 0;
  int32_t knobX_ = 0, knobY_ = 0, knobWidth_ = 0, knobHeight_ = 0;
  int32_t value_ = 0;
  int32_t previous_ = -1;
  int32_t dragging_ = 0;
};
