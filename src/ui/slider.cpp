/*
 * Turns pointer positions into a value and draws it as a partial bar width plus an optional knob.
 * Calc first saves the old value in previous_; Print compares the two to decide whether to draw
 * and where the old knob must be erased. A previous_ of -1 equals no value, so a Print directly
 * after SetValue draws.
 */
#include "ui/slider.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/mouse_state.h"
#include "ui/restore_rect.h"

CSlider::CSlider(CPicture* bar, int32_t max, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                 int32_t srcY, int masked, CPicture* background, int extra)
    : bar_(bar),
      background_(background),
      max_(std::max(max, 1)),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      srcX_(srcX),
      srcY_(srcY),
      masked_(masked),
      extra_(extra) {}

void CSlider::SetKnob(CPicture* knob, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height) {
  knob_ = knob;
  hasKnob_ = knob != nullptr;
  knobX_ = offsetX, knobY_ = offsetY;
  knobWidth_ = width, knobHeight_ = height;
}

void CSlider::SetValue(int32_t value) {
  value_ = std::clamp(value, 0, max_);
  previous_ = -1;
  dragging_ = 0;
}

int32_t CSlider::ValueAt(int32_t x) const {
  if (width_ <= 0) return 0;
  const int64_t d = std::clamp<int64_t>(int64_t(x) - x_, 0, width_);
  // Adding half the width rounds to the nearest step: with width 200 and max 10, d = 9 gives 190 /
  // 200 = 0 and d = 10 gives 200 / 200 = 1.
  const int64_t v = (d * max_ + width_ / 2) / width_;
  return int32_t(std::clamp<int64_t>(v, 0, max_));
}

bool CSlider::InHitArea(int32_t x, int32_t y) const {
  int64_t top = y_, bottom = int64_t(y_) + height_;
  if (hasKnob_) {
    top = std::min<int64_t>(top, int64_t(y_) + knobY_);
    bottom = std::max<int64_t>(bottom, int64_t(y_) + knobY_ + knobHeight_);
  }
  return x >= x_ && x <= int64_t(x_) + width_ && y >= top && y <= bottom;
}

int32_t CSlider::Calc(const CMouseState& mouse) {
  previous_ = value_;
  const Point p = mouse.GetPosition();
  // During a drag only x counts, so the pointer may leave the bar; ValueAt holds the result to
  // 0..max.
  if (dragging_) {
    value_ = ValueAt(p.x);
    if (!mouse.IsDown(CMouseState::kLeft)) dragging_ = 0;
    return value_;
  }
  if (mouse.IsTriggered(CMouseState::kLeft) && InHitArea(p.x, p.y)) {
    value_ = ValueAt(p.x);
    dragging_ = 1;
    return value_;
  }
  return -1;
}

int32_t CSlider::KnobX(int32_t value) const {
  return int32_t(int64_t(x_) + knobX_ + int64_t(value) * width_ / max_);
}

void CSlider::Print(int redraw, int dimmed) {
  if (!IsFullUpdate() && value_ == previous_ && !redraw) return;
  RestoreRect(background_, x_, y_, width_, height_);
  if (hasKnob_) {
    // The knob may reach outside the bar's rectangle, so its old and new places are both restored
    // before anything is drawn over them.
    if (previous_ >= 0) RestoreRect(background_, KnobX(previous_), y_ + knobY_, knobWidth_, knobHeight_);
    RestoreRect(background_, KnobX(value_), y_ + knobY_, knobWidth_, knobHeight_);
  }
  // The width is cut, not rounded: value 1 of max 3 on a 100 pixel bar draws 33.
  const int32_t w = int32_t(int64_t(width_) * value_ / max_);
  if (w > 0 && bar_) {
    if (!dimmed)
      bar_->BltRect(x_, y_, srcX_, srcY_, w, height_, masked_);
    else if (masked_)
      bar_->BltTranslucentKeyed(x_, y_, srcX_, srcY_, w, height_, 50);
    else
      bar_->BltTranslucent(x_, y_, srcX_, srcY_, w, height_, 50);
  }
  if (hasKnob_ && knob_) knob_->BltRect(KnobX(value_), y_ + knobY_, 0, 0, knobWidth_, knobHeight_, 1);
}
