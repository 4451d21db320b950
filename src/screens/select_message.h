// The choice screen (mode 9): the prompt lines and choices of the script's
// choice command in a window, picked with the mouse after a short click
// animation, with an optional time limit whose bar, frames or digits count
// down to the default answer. The answer makes the script jump to its case.
// From here the player can hide the window, scroll, open the history or the
// system menu; the choice is entered again afterwards with its state kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/choice_screen.h"
#include "screens/script_called_screen.h"
#include "graphics/picture.h"
#include "ui/cursor_animation.h"
#include "ui/number_display.h"

class CTextWriter;

class CSelectMessage : public CScriptCalledScreen<CChoiceScreen> {
 public:
  static constexpr int32_t kEntrySize = 256, kMaxText = 254;

  explicit CSelectMessage(CCommonGame* game);
  ~CSelectMessage() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;

  void AddPromptToBackLog() override;
  void SetCounts(int32_t choices, int32_t prompts) override;
  int32_t GetChoiceCount() const override { return choiceCount_; }
  int32_t GetPromptLineCount() const override { return promptCount_; }
  void SetChoiceText(int32_t n, const char* text) override;
  const char* GetChoiceText(int32_t n) const override;
  void RestoreChoiceText(int32_t n, const char* text) override;
  void SetTimeLimit(int32_t limit, int32_t defaultAnswer) override;
  int32_t GetTimeLimit() const override { return timeLimit_; }
  int32_t GetDefaultAnswer() const override { return defaultAnswer_; }
  int32_t GetRemainingTime() const override { return remaining_; }
  void SetRemainingTime(int32_t milliseconds) override { remaining_ = milliseconds; }

  // The choice row under (x, y), or -1; only rows that are shown.
  int32_t HitTestChoice(int32_t x, int32_t y) const;
  int IsOptionAllowed() const { return s_.optionOk && (timeLimit_ == 0 || s_.timeLimitOptionOk); }
  int IsInterruptAllowed() const { return timeLimit_ == 0 || s_.timeLimitOptionOk; }
  void StepCursorAnimation() { cursor_.Step(); }

  int32_t GetAnswer() const { return answer_; }
  int32_t GetHover() const { return hover_; }
  int IsWindowHidden() const { return windowHidden_; }
  const CCursorAnimation& GetCursor() const { return cursor_; }

 protected:
  void ApplyAnswer() override;

 private:
  struct Settings {
    int32_t useScroll = 0, optionOk = 0, backLogOk = 1;
    int32_t windowFlag = 1, windowX = 0, windowY = 400, windowW = 800, windowH = 200;
    std::string windowName = "ta_win_select";
    int32_t limitWindowFlag = 1, limitWindowX = 0, limitWindowY = 400, limitWindowW = 800, limitWindowH = 200;
    std::string limitWindowName = "ta_win_select";
    int32_t appearType = 0, appearTime = 10, clickingTime = 5;
    int32_t animePatterns = 8, animeFrame = 1, animeReverse = 0, animePrintType = 0;
    int32_t backMode = 0, backColor[3] = {0, 0, 0};
    std::string backName = "sel_bg";
    int32_t messageX = 66, messageY = 383, nextY = 30;
    int32_t cursorW = 469, cursorH = 27, cursorDX = -8, cursorDY = -2;
    int32_t fontSize = 24;
    std::string cursorName = "ta_select01";
    int32_t rows = 4;
    std::string backlogMessage;
    int32_t backlogColor[3] = {64, 192, 255}, selectColor[3] = {192, 232, 255};
    int32_t windowOffSound = -1, windowOnSound = -1, selectSound = 0, backlogSound = -1;
    int32_t timeLimitOptionOk = 0;
    int32_t timerType = 1, timerColor1[3] = {0, 255, 0}, timerColor2[3] = {255, 0, 0};
    int32_t timerW = 100, timerH = 32, timerCells = 1, timerX = 0, timerY = 0, timerDirection = 1;
    int32_t digitsFlag = 0, digitsX = 0, digitsY = 0, fractionX = 0, fractionY = 0;
  };
  void ReadSettings();
  void ReadTimerSettings();
  void AddSeparators();
  int32_t Decide(int32_t selected);
  int32_t TimeOut();
  void DrawRow(int32_t row, int32_t entry, bool prompt);
  void DrawTimer();
  void DrawTimerCell(int32_t index, int32_t percent, int32_t next);
  bool Appearing() const { return s_.appearType != 0 && appearCounter_ < s_.appearTime; }

  Settings s_;
  std::array<std::array<char, kEntrySize>, kEntries> entries_{};
  int32_t choiceCount_ = 0, promptCount_ = 0;
  CTextWriter* printer_ = nullptr;
  CPicture ownCursor_;
  CPicture* cursorPicture_ = nullptr;
  int32_t hover_ = -1, previousHover_ = -1;
  int32_t decided_ = 0, countdown_ = 0;
  int32_t windowHidden_ = 0;
  int32_t appearCounter_ = 0;
  CCursorAnimation cursor_;
  int32_t scrollTop_ = 0, scrollPositions_ = 1;
  int32_t timeLimit_ = 0, defaultAnswer_ = 0, remaining_ = 0;
  int32_t answer_ = 0;
  // Set once the screen has ended with its answer, until it is entered again:
  // the frames before the script takes over must not answer a second time.
  int32_t answered_ = 0;
  std::unique_ptr<CPicture> timerPicture_;
  CPicture digitsPicture_, fractionPicture_;
  std::unique_ptr<CNumberDisplay> timeDisplay_, fractionDisplay_;
  int32_t fractionDivisor_ = 1;
};
