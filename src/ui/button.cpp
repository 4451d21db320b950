/*
 * Turns each frame's input into a result word and draws the animation pattern that belongs to the
 * state. Calc moves the state and counts frames_, which times clicks and delayed sounds, while
 * Print draws from the state's counter and then advances it, so the animation runs with the Print
 * calls and click timing with the Calc calls. CurrentFrame picks the pattern numbers and
 * PatternSource finds them in the picture.
 */
#include "ui/button.h"

#include <algorithm>
#include <climits>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/button_result.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

namespace {

int32_t ToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool IsBackAndForth(int32_t type) { return type == 3 || type == 4 || type == 7 || type == 8; }
bool IsStopping(int32_t type) { return type == 2 || type == 4 || type == 6 || type == 8; }
bool IsCrossFaded(int32_t type) { return type >= 5 && type <= 8; }

// Frames of one run through the animation: the patterns (forward and back for
// those types) times the frames per pattern. Counts below 1 count as 1.
struct Run {
  int64_t patterns, speed, steps;
};
Run RunOf(const ButtonLook& look) {
  const int64_t n = std::max<int64_t>(look.patterns, 1);
  const int64_t s = std::max<int64_t>(look.speed, 1);
  // Forward and back shows each end pattern once per run: 4 patterns give the 6 steps 0 1 2 3 2 1.
  // A single pattern would give 0, by which CurrentFrame could not divide, hence at least 1.
  const int64_t f = IsBackAndForth(look.type) ? std::max<int64_t>(2 * n - 2, 1) : n;
  return {n, s, f};
}

}  // namespace

CButton::CButton(CTextTable* table, const char* prefix, CPicture* background) : background_(background) {
  SetSize(1, 1);
  if (table) {
    settings_ = std::make_unique<CButtonSettings>(table, prefix, nullptr, nullptr);
    settings_->Apply(this);
  }
}

CButton::~CButton() { Release(); }

void CButton::Release() { settings_.reset(); }

void CButton::Reset() {
  state_ = enabled_ ? kNormal : kDisabled;
  frames_ = 0;
  entered_ = left_ = 0;
  ClearAnimation();
}

void CButton::SetEnabled(int enabled) {
  enabled_ = enabled;
  if (!enabled) {
    ChangeState(kDisabled);
  } else if (state_ == kDisabled) {
    ChangeState(kNormal);
    frames_ = 0;
  }
}

void CButton::SetSize(int32_t width, int32_t height) {
  width_ = width, height_ = height;
  hitWidth_ = width, hitHeight_ = height;
  for (int s = 0; s < kStates; ++s) {
    // By default the states stand side by side: at width 80 they start at x 0, 80, 160 and 240.
    // This overwrites sources given through SetLook and reads the layout flag now, so SetTateYoko
    // has to come before and SetLook after.
    looks_[size_t(s)].srcX = tateYoko_ ? 0 : ToInt32(int64_t(s) * width);
    looks_[size_t(s)].srcY = tateYoko_ ? ToInt32(int64_t(s) * height) : 0;
  }
}

void CButton::SetAccelKey(int n, int32_t key) {
  if (n >= 0 && n < kAccelKeys) accelKeys_[size_t(n)] = key;
}

void CButton::SetHitArea(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t picX,
                         int32_t picY) {
  hitOffsetX_ = offsetX, hitOffsetY_ = offsetY;
  hitWidth_ = width, hitHeight_ = height;
  hitPicX_ = picX, hitPicY_ = picY;
}

void CButton::SetSounds(int32_t click, int32_t bad, int32_t enter, int32_t exit, int32_t volumeType) {
  clickSound_ = click, badSound_ = bad, enterSound_ = enter, exitSound_ = exit;
  volumeType_ = volumeType;
}

void CButton::SetLook(int state, const ButtonLook& look) {
  if (state >= 0 && state < kStates) looks_[size_t(state)] = look;
}

void CButton::SetFileName(const char* name) {
  hasFileName_ = name != nullptr;
  fileName_ = name ? name : "";
}

void CButton::ChangeState(int32_t state) {
  state_ = state;
  // The counter of the given state is left alone, so setting the same state every frame, as Calc
  // does for a disabled button, does not restart its animation.
  for (int s = 0; s < kStates; ++s)
    if (s != state) counters_[size_t(s)] = 0;
}

int32_t CButton::WithSound(int32_t code, int32_t sound, int32_t value) const {
  return PackButtonResult(code, sound, 0, value, volumeType_);
}

bool CButton::IsPointOn(int32_t x, int32_t y) const {
  // Widened to 64 bits so that extreme positions cannot overflow. The rectangle is half open: a
  // hit width of 80 takes offsets 0 to 79.
  const int64_t a = int64_t(x) - hitOffsetX_ - printX_;
  const int64_t b = int64_t(y) - hitOffsetY_ - printY_;
  if (a < 0 || a >= hitWidth_ || b < 0 || b >= hitHeight_) return false;
  // Without a picture to test, the rectangle decides.
  if (printMode_ == kOpaque || !picture_) return true;
  // The tested pixel does not depend on the state or pattern drawn, so the clickable shape stays
  // the same while the button animates.
  const int64_t px = a + hitPicX_, py = b + hitPicY_;
  if (px < 0 || py < 0 || px > INT32_MAX || py > INT32_MAX) return false;
  return picture_->HitTest(int(px), int(py), 0, 0) != 0;
}

bool CButton::ClickTest(const CInputState& input) const {
  if (const CMouseState* mouse = input.GetMouse()) {
    if (cancel_ && mouse->IsTriggered(CMouseState::kRight)) return true;
    const int32_t wheel = mouse->GetWheel();
    const int sign = (wheel > 0) - (wheel < 0);
    // Only the wheel's direction counts: with reverse set, a value of -120 becomes turn 1 and
    // presses an up button, wherever the pointer is.
    const int turn = reverse_ ? -sign : sign;
    if ((up_ && turn > 0) || (down_ && turn < 0)) return true;
    const Point p = mouse->GetPosition();
    if (mouse->IsTriggered(CMouseState::kLeft) && IsPointOn(p.x, p.y)) return true;
  }
  if (const CKeyboardState* keyboard = input.GetKeyboard()) {
    for (int32_t key : accelKeys_)
      if (key != -1 && keyboard->IsKey(key, 0)) return true;
  }
  return false;
}

int32_t CButton::Calc(const CInputState* input) {
  if (!active_) return kButtonNothing;
  if (!input) {
    // This also drops a click still waiting for its click time, without a decided result.
    ChangeState(enabled_ ? kNormal : kDisabled);
    return kButtonNothing;
  }
  if (!enabled_) {
    ChangeState(kDisabled);
    if (badSound_ > 0 && ClickTest(*input)) return WithSound(kButtonSoundOnly, badSound_, -1);
    return kButtonNothing;
  }
  if (state_ == kClicked) {
    // With a click time of 10 the click itself reports clicked, the next 9 calls animating and the
    // tenth decided, which then repeats until the state changes. Stopping at the maximum keeps the
    // count from wrapping back to animating.
    if (frames_ < INT32_MAX) ++frames_;
    if (frames_ < clickTime_) return WithSound(kButtonAnimating, 0, -1);
    return WithSound(kButtonDecided, 0, value_);
  }
  if (ClickTest(*input)) {
    ChangeState(kClicked);
    frames_ = 0;
    if (clickTime_ > 0) return WithSound(kButtonClicked, clickSound_, -1);
    return WithSound(kButtonDecided, clickSound_, value_);
  }
  if (frames_ < INT32_MAX) ++frames_;
  const CMouseState* mouse = input->GetMouse();
  const bool on = mouse && IsPointOn(mouse->GetPosition().x, mouse->GetPosition().y);
  if (state_ == kNormal) {
    if (on) {
      ChangeState(kPointed);
      frames_ = 0;
      entered_ = 1;
      return WithSound(kButtonEntered, enterWait_ == 0 ? enterSound_ : 0, -1);
    }
    // left_ keeps a button that was never pointed at silent. frames_ is at least 1 here, so with a
    // wait of 0 the sound that went out with the leaving result does not play twice.
    if (left_ && frames_ == exitWait_ && exitSound_ > 0) return WithSound(kButtonSoundOnly, exitSound_, -1);
  } else if (state_ == kPointed) {
    if (!on) {
      ChangeState(kNormal);
      frames_ = 0;
      left_ = 1;
      return WithSound(kButtonLeft, exitWait_ == 0 ? exitSound_ : 0, -1);
    }
    if (entered_ && frames_ == enterWait_ && enterSound_ > 0) return WithSound(kButtonSoundOnly, enterSound_, -1);
  }
  return kButtonNothing;
}

CButton::Frame CButton::CurrentFrame() const {
  const ButtonLook& look = looks_[size_t(ClampState(state_))];
  const Run run = RunOf(look);
  const int64_t c = std::max<int32_t>(counters_[size_t(ClampState(state_))], 0);
  int64_t g = c / run.speed, next = g + 1;
  if (IsStopping(look.type)) {
    // Held on the last step: the last pattern, or for the forward-and-back
    // types the step that has come back to the first.
    const int64_t end = (look.type == 2 || look.type == 6) ? run.steps - 1 : run.steps;
    g = std::min(g, end);
    next = std::min(next, end);
  } else {
    g %= run.steps;
  }
  next %= run.steps;
  int64_t percent = 100;
  // The current pattern's share falls during its step: at speed 4 and counter 5, g is 1 and the
  // share is (4 * 2 - 5) * 100 / 4 = 75, leaving 25 for the next pattern.
  if (IsCrossFaded(look.type)) percent = std::clamp<int64_t>((run.speed * (g + 1) - c) * 100 / run.speed, 0, 100);
  auto fold = [&](int64_t i) {
    if (IsBackAndForth(look.type) && i >= run.patterns) i = 2 * run.patterns - i - 2;
    return int32_t(std::clamp<int64_t>(i, 0, run.patterns - 1));
  };
  return {fold(g), fold(next), int32_t(percent)};
}

void CButton::AdvanceAnimation() {
  int32_t& counter = counters_[size_t(ClampState(state_))];
  const ButtonLook& look = looks_[size_t(ClampState(state_))];
  const Run run = RunOf(look);
  // A stopping type's counter rests at the period. A looping one stays below it, which the
  // cross-fade percent relies on, as it compares the counter with the wrapped step.
  const int64_t period = std::min<int64_t>(run.steps * run.speed, INT32_MAX);
  const int64_t c = std::max<int32_t>(counter, 0) + int64_t(1);
  counter = int32_t(IsStopping(look.type) ? std::min(c, period) : c % period);
}

Point CButton::PatternSource(int state, int32_t pattern) const {
  const ButtonLook& look = looks_[size_t(ClampState(state))];
  // Patterns run down a column (across a row with the layout flag) from the
  // state's source and continue at the top of the next column when the next
  // one would pass the picture's edge.
  const bool across = tateYoko_ != 0;
  const int64_t step = across ? width_ : height_;
  const int64_t sideStep = across ? height_ : width_;
  const int64_t start = across ? look.srcX : look.srcY;
  const int64_t side = across ? look.srcY : look.srcX;
  const int64_t extent = picture_ ? (across ? picture_->GetWidth() : picture_->GetHeight()) : INT32_MAX;
  const int64_t p = std::max<int32_t>(pattern, 0);
  int64_t along = start + p * step, sideAt = side;
  if (step > 0) {
    // Patterns that fit below the source, at least one. With height 30, a picture 200 high and a
    // source at y 60, patterns 0 to 3 stand at 60, 90, 120 and 150; pattern 4 starts the next
    // column at y 0, where 6 fit.
    const int64_t first = std::max<int64_t>((extent - start) / step, 1);
    if (p >= first) {
      const int64_t perColumn = std::max<int64_t>(extent / step, 1);
      const int64_t q = p - first;
      along = (q % perColumn) * step;
      sideAt = side + (1 + q / perColumn) * sideStep;
    }
  }
  return across ? Point{ToInt32(along), ToInt32(sideAt)} : Point{ToInt32(sideAt), ToInt32(along)};
}

void CButton::Print() {
  if (!picture_) return;
  const Frame frame = CurrentFrame();
  AddUpdateRect(printX_, printY_, width_, height_);
  // Drawn first, since the pattern's masked pixels would leave the previous one visible. Source
  // and destination are equal, so the background picture has to be laid out like the screen.
  if (background_) background_->BltRect(printX_, printY_, printX_, printY_, width_, height_, 0);
  const Point a = PatternSource(state_, frame.pattern);
  const Point b = PatternSource(state_, frame.next);
  const int useMask = printMode_ != kOpaque;
  if (frame.percent >= 100) {
    picture_->BltRect(printX_, printY_, a.x, a.y, width_, height_, useMask);
  } else if (frame.percent <= 0) {
    picture_->BltRect(printX_, printY_, b.x, b.y, width_, height_, useMask);
  } else if (printMode_ >= kCrossFade) {
    picture_->BltCrossFade(printX_, printY_, a.x, a.y, width_, height_, frame.percent, 100 - frame.percent, picture_,
                           b.x, b.y);
  } else {
    picture_->BltRect(printX_, printY_, a.x, a.y, width_, height_, printMode_);
  }
  // Advanced after drawing so that counter 0 is shown too.
  AdvanceAnimation();
}
