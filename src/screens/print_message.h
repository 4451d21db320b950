// The message screen (mode 10, section "PrintMessage"): it takes the script's
// texts, keeps them as a page of lines, hands each line to the history,
// reveals the characters at the player's speed with the speaker's name over
// them, and waits for a click, the auto mode, the skip or a script timer
// before the script runs on. It also runs the script's count-down and
// count-up waits. The window frame is the game's part; the text goes through
// the screen's own writer on the game's font renderer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/message_screen.h"

class CNameColorTable;
class CTextWriter;

class CPrintMessage : public CMessageScreen {
 public:
  static constexpr int32_t kMaxLines = 64;
  static constexpr int32_t kLineSize = 128;  // at most 126 bytes of text and two zero bytes
  static constexpr int32_t kSpeedCount = 5;

  explicit CPrintMessage(CCommonGame* game);
  ~CPrintMessage() override;

  void Reset() override;
  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  void OnFinish() override {}

  virtual void Release();
  void PrepareLeave() override;
  void ResetRevealCarry() override { speedRemainder_ = 0; }
  virtual void PrintText();
  virtual void PrintCountDownWait();
  virtual void PrintCountUpWait();
  virtual int32_t IsCountUpDone() const { return countUpCurrent_ >= countUpTarget_; }
  virtual int32_t CalcWhileHidden();
  virtual int32_t CalcCountDownWait(int32_t result);
  virtual int32_t CalcCountUpWait(int32_t result);
  virtual int32_t CalcMessage(int32_t result);

  // ---- What the game calls ----
  void SetText(int32_t kind, int32_t id, const char* text) override;
  void StartCountDownWait(int32_t frames) override;
  void StartCountUpWait(int32_t first, int32_t target) override;
  void SetWindowShown(int32_t flag) override;
  int32_t IsWindowShown() const override { return !windowHidden_; }
  int32_t GetLineCount() const override { return lineCount_; }
  void SetLineCount(int32_t count) override;
  const char* GetLine(int32_t i) const override;
  void SetLine(int32_t i, const char* text) override;
  int32_t GetMessageKind() const override { return kind_; }
  void SetMessageKind(int32_t kind) override { kind_ = kind; }
  int32_t IsFullScreenMessage() const override;

  // ---- State the tests read ----
  int32_t GetTyping() const { return typing_; }
  int32_t GetShownCells(int32_t line) const;
  int32_t GetTotalCells(int32_t line) const;
  int32_t GetCharactersThisFrame() const { return charactersThisFrame_; }
  int32_t GetMessageId() const { return messageId_; }
  int32_t GetSpeedIndex() const { return speedIndex_; }
  int32_t GetCountDownLeft() const { return countDown_; }
  int32_t GetCountUpCurrent() const { return countUpCurrent_; }
  int32_t GetAutoCountdown() const { return autoCountdown_; }

  // The settings of the section.
  struct Settings {
    int32_t fontSize = 24;
    int32_t printX = 100, printY = 100, nextX = 0, nextY = 30;
    int32_t space = 1;
    int32_t lPrintX = 100, lPrintY = 100, lNextX = 0, lNextY = 30;
    int32_t colorCustomFlag = 0, autoNameWindowFlag = 0;
    int32_t color[3] = {255, 255, 255};
    int32_t shadeColor = 0;
    int32_t windowMessageNumber = 4, fullMessageNumber = 15;
    int32_t nameFlag = 1;
    int32_t nameX = 100, nameY = 70;
    int32_t nameCenterFlag = 1, nameLengthMax = 5, nameFontSize = 20, nameSpace = 1;
    int32_t nameColor[3] = {255, 255, 255};
    int32_t nameShadeColor = 0;
    int32_t blockX = 1, blockY = 4, lBlockX = 1, lBlockY = 20;
    int32_t drawOverrapOptionFlag = 1;
    int32_t noVoiceWait = 20, voiceLastWait = 500, noVoiceLastWait = 2000;
    int32_t nameColorChangeFlag = 1;
    std::string nameColorFileName = "spt\\namecol.xtx";
    int32_t customMessageSpeed = 0;
    std::array<int32_t, kSpeedCount> messageSpeed = {20, 40, 60, 120, 10000};
    int32_t autoMessageLastWait = 2000;
    int32_t backlogSound = -1;
  };
  const Settings& GetSettings() const { return settings_; }

 private:
  struct Line {
    int32_t shown = 0;
    int32_t total = -1;  // -1 until the writer has measured the line
    std::array<char, kLineSize> text{};
  };

  void ReadSettings();
  void ClearPage();
  void ScrollUp();
  void StoreLine(const char* begin, size_t length, bool nameLine);
  bool IsTextKind() const;
  // The first line is a speaker's name (drawn at the name position).
  bool HasSpeakerLine() const;
  bool IsKnownName(const char* name) const;
  void MarkRead();
  void Resume();
  void SetAutoMode(int32_t on);
  void PrintName(bool fullUpdate);
  void PrintLines(bool fullUpdate);

  // The player's input of this frame.
  bool LeftClicked() const;
  bool RightClicked() const;
  bool RightHeld() const;
  bool LeftHeld() const;
  bool WheelUp() const;
  // Scripts' message controls.
  bool SpeedForced() const;
  bool ClicksLocked() const;
  bool PlayerControlsOn() const;

  Settings settings_;
  std::unique_ptr<CTextWriter> writer_;
  std::unique_ptr<CNameColorTable> nameColors_;
  int32_t countDown_ = 0;
  int32_t lineCount_ = 0;
  std::array<Line, kMaxLines> lines_{};
  int32_t windowHidden_ = 0;
  int32_t kind_ = 0x22220001;
  int32_t typing_ = 0;
  int32_t nameDrawn_ = 0;
  int32_t speedIndex_ = 0;
  int32_t charactersThisFrame_ = 0;
  int32_t speedRemainder_ = 0;
  int32_t messageId_ = -1;
  int32_t skip_ = 0, previousSkip_ = 0;
  int32_t skipUnread_ = 0;
  int32_t autoCountdown_ = 0;
  int32_t forcedAccumulator_ = 0;
  int32_t countUpTarget_ = 0, countUpCurrent_ = 0, countUpPrevious_ = 0;
  int32_t countUpFirst_ = 0;
  int32_t framesToAdvance_ = 0;
};
