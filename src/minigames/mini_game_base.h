// The base of the eight minigames: what the manager hands a game before it
// starts (the input, the two pictures it plays over, the screen's background
// and spare pictures) and its cleared and over flags. Each game overrides
// Start, Calc and Print and keeps its own state.
#pragma once

#include <cstdint>

class CInputState;
class CKeyboardState;
class CMiniGameManager;
class CMouseState;
class CPicture;

class CMiniGameBase {
 public:
  explicit CMiniGameBase(CMiniGameManager* manager) : manager_(manager) {}
  virtual ~CMiniGameBase() = default;
  CMiniGameBase(const CMiniGameBase&) = delete;
  CMiniGameBase& operator=(const CMiniGameBase&) = delete;

  // ---- Virtual operations in slot order ----
  // Frees what the game allocated.
  virtual void Release() {}
  // Sets up a new game.
  virtual int32_t Start() { return -1; }
  // One frame of input and logic; the games answer -1.
  virtual int32_t Calc() { return -1; }
  virtual int32_t Print() { return -1; }
  virtual int IsCleared() { return cleared_; }
  // The game is lost.
  virtual int IsOver() { return over_; }

  // What the manager gives the game before it starts.
  void Attach(CInputState* input, CPicture* const pictures[3], CPicture* background, CPicture* spare);
  void ClearFlags() { cleared_ = over_ = 0; }

 protected:
  // The mouse of this frame (position, pressed this frame, held).
  int32_t MouseX() const;
  int32_t MouseY() const;
  int LeftPressed() const;
  int RightPressed() const;
  int LeftDown() const;
  int RightDown() const;
  // A left or right press this frame.
  int Clicked() const { return LeftPressed() || RightPressed(); }
  static int ScreenW();
  static int ScreenH();
  // A left press this frame at non-negative coordinates: 1 with the cell of
  // a grid of cols x rows tiles over the screen, when it lies inside.
  int GridClick(int32_t cols, int32_t rows, int32_t* col, int32_t* row) const;
  // The shared picture, drawn opaque over the whole screen.
  void DrawWholePicture(int index) const;

  CMiniGameManager* manager_;
  CInputState* input_ = nullptr;
  CKeyboardState* keyboard_ = nullptr;
  CMouseState* mouse_ = nullptr;
  CPicture* pictures_[3] = {};
  CPicture* background_ = nullptr;
  CPicture* spare_ = nullptr;
  int32_t cleared_ = 0;
  int32_t over_ = 0;
};
