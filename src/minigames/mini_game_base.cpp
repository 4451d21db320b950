/*
 * Keeps the pointers a game borrows from the manager and answers its questions about mouse and
 * screen. Without a mouse the position reads -1 and no button counts as pressed, so games need no
 * null checks for it.
 */
#include "minigames/mini_game_base.h"

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "ui/input_state.h"
#include "ui/mouse_state.h"

// Copies the pointers only, so a picture changed in the manager reaches the game at its next
// start.
void CMiniGameBase::Attach(CInputState* input, CPicture* const pictures[3], CPicture* background, CPicture* spare) {
  input_ = input;
  mouse_ = input ? input->GetMouse() : nullptr;
  keyboard_ = input ? input->GetKeyboard() : nullptr;
  for (int i = 0; i < 3; ++i) pictures_[i] = pictures[i];
  background_ = background;
  spare_ = spare;
}

int32_t CMiniGameBase::MouseX() const { return mouse_ ? mouse_->GetPosition().x : -1; }
int32_t CMiniGameBase::MouseY() const { return mouse_ ? mouse_->GetPosition().y : -1; }
int CMiniGameBase::LeftPressed() const { return mouse_ && mouse_->IsTriggered(CMouseState::kLeft); }
int CMiniGameBase::RightPressed() const { return mouse_ && mouse_->IsTriggered(CMouseState::kRight); }
int CMiniGameBase::LeftDown() const { return mouse_ && mouse_->IsDown(CMouseState::kLeft); }
int CMiniGameBase::RightDown() const { return mouse_ && mouse_->IsDown(CMouseState::kRight); }
int CMiniGameBase::ScreenW() { return GetScreenWidth(); }
int CMiniGameBase::ScreenH() { return GetScreenHeight(); }

void CMiniGameBase::DrawWholePicture(int index) const {
  if (CPicture* p = pictures_[index]) p->BltRect(0, 0, 0, 0, ScreenW(), ScreenH(), 0);
}

int CMiniGameBase::GridClick(int32_t cols, int32_t rows, int32_t* col, int32_t* row) const {
  const int32_t x = MouseX(), y = MouseY();
  const int32_t tw = ScreenW() / cols, th = ScreenH() / rows;
  if (!LeftPressed() || x < 0 || y < 0 || tw <= 0 || th <= 0) return 0;
  *col = x / tw;
  *row = y / th;
  // Tile sizes are rounded down, which leaves a strip at the edge: 640 / 7 gives 91, and x 638
  // falls in column 7, which is refused although col was written.
  return *col < cols && *row < rows;
}
