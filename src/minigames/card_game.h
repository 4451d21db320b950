// What the three card games share: the card numbering (suit x 13 + rank,
// jokers 52 and 53, the special cells 54 to 58 of the sheet), where a card
// lies on the normal or the narrow sheet, the shuffle, the drawing of a card
// (still or on its way), the seven-column layout of golf and pyramid, the
// animated steps that a click after their first frame finishes, and the end
// of a game (cleared, or over when no move is left) and its last picture.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/mini_game_base.h"

class CCardGame : public CMiniGameBase {
 public:
  static constexpr int32_t kJoker1 = 52, kJoker2 = 53;
  static constexpr int32_t kBack = 54, kEmpty = 55, kHighlight = 56, kSelected = 57, kNoRedeal = 58;
  static constexpr int32_t kIdle = 0;

  using CMiniGameBase::CMiniGameBase;

  static int32_t Rank(int32_t card) { return card % 13; }
  // Ace 1 to king 13.
  static int32_t Value(int32_t card) { return card % 13 + 1; }
  static bool IsJoker(int32_t card) { return card >= kJoker1 && card <= kJoker2; }
  // The sheet cell (column, row) of card or special cell n.
  static void SheetCell(int32_t n, int narrow, int32_t* col, int32_t* row);
  // deck[i] = i, then each place swapped with a random later-or-wrapped one.
  static std::vector<int32_t> Shuffle(int32_t n);

  int32_t GetState() const { return state_; }
  int32_t GetCounter() const { return counter_; }
  int32_t GetStepFrames() const { return frames_; }
  int32_t GetHover() const { return hover_; }

 protected:
  struct Place {
    int32_t x, y;
  };

  // The top card of a pile, taken off it.
  static int32_t TakeTop(std::vector<int32_t>& pile);
  int32_t CardW() const;
  int32_t CardH() const;
  // The card at (x, y): masked at 100 percent, else translucent; then the
  // highlight and a mark cell (-1 none) over it.
  void DrawCard(int32_t card, int32_t x, int32_t y, int32_t percent, bool highlight = false,
                int32_t mark = -1) const;
  // The point at t / total of the way from a to b.
  static int32_t Along(int32_t a, int32_t b, int32_t t, int32_t total) { return a + (b - a) * t / total; }
  // The card at t / total of its way from one place to another.
  void DrawCardBetween(int32_t card, Place from, Place to, int32_t t, int32_t total, int32_t percent) const {
    DrawCard(card, Along(from.x, to.x, t, total), Along(from.y, to.y, t, total), percent);
  }
  // A card that goes away fades out over twenty frames of the step.
  int32_t FadeOutPercent() const;
  // Seven columns of cards w wide across the screen with even gaps, and rows
  // of cards h high down it: the left margin, the column pitch, the row step.
  static int32_t TableMargin(int32_t w);
  static int32_t TablePitch(int32_t w);
  static int32_t TableRowStep(int32_t h);
  // (w, h) rectangle at (x, y) holds the mouse.
  bool MouseIn(int32_t x, int32_t y) const;

  void BeginStep(int32_t state, int32_t frames);
  // One frame of a running step; true when it has reached its end (a click
  // after its first frame takes it there at once).
  bool AdvanceStep();
  // The hovered place of this frame; a change asks for a full update when
  // the game draws only on full-update frames.
  void SetHover(int32_t place, bool fullUpdateOnChange);

  // The step is over and the game cleared (with its sound).
  void FinishCleared();
  // The step is over: back to idle, and the game over (with its sound) when
  // no move is left.
  void FinishStep(bool noMoveLeft);
  // Once the game is cleared or over, each frame draws the whole background
  // and, when over, the table dimmed (DrawEndedTable); false while it runs.
  bool PrintEnded();
  virtual void DrawEndedTable() const = 0;

  int32_t state_ = kIdle;
  int32_t counter_ = 0, frames_ = 0;
  int32_t hover_ = -1, lastHover_ = -1;
};
