// The message history (mode 7): the store of the last 256 lines of the
// story with their colours and voices, kept for the whole run, and the
// screen that shows the newest lines, scrolls back through at most 226 of
// them, replays a line's voice when its mark is clicked and returns to the
// screen that opened it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/history_screen.h"
#include "graphics/picture.h"
#include "ui/cursor_animation.h"

class CTextWriter;

class CBackLog : public CHistoryScreen {
 public:
  static constexpr int32_t kLines = 256, kTextSize = 128, kMaxText = 126;
  static constexpr int32_t kVoiceSize = 16, kMaxVoice = 14;
  static constexpr int32_t kMaxKept = 226;

  explicit CBackLog(CCommonGame* game);
  ~CBackLog() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  void OnFinish() override;

  void AddLine(const char* text, int32_t r, int32_t g, int32_t b) override;
  void SetLineColor(int32_t n, int32_t r, int32_t g, int32_t b) override;
  void SetLineVoice(const char* name) override;

  // Whether the view moved.
  int ScrollUp(int32_t n);
  int ScrollDown(int32_t n);
  int CanScrollUp() const;
  int CanScrollDown() const;

  int32_t GetKeptCount() const { return keptCount_; }
  int32_t GetWritePos() const { return writePos_; }
  int32_t GetViewTop() const { return viewTop_; }
  int32_t GetPrintLines() const { return layout_.printLines; }
  // Entry e of the ring (any e, taken modulo 256).
  const char* GetText(int32_t e) const { return texts_[Ring(e)].data(); }
  uint32_t GetColor(int32_t e) const { return colours_[Ring(e)]; }
  const char* GetVoice(int32_t e) const { return voices_[Ring(e)].data(); }
  int32_t GetHoveredVoice() const { return hoveredVoice_; }

  struct Layout {
    int32_t bgMode = 0, backColor[3] = {0, 0, 0};
    // The scene behind the history (mode 2): inverted, greyed, scaled in
    // percent and shifted, in that order.
    int32_t backNegate = 0, backGrey = 0, backMulti[3] = {100, 100, 100}, backDelta[3] = {0, 0, 0};
    int32_t returnSound = -1;
    std::string bgFileName = "bg_backlog";
    int32_t fontSize = 24, printLines = 15, printX = 110, printY = 32, nextY = 24;
    int32_t upX = 0, upY = 0, downX = 0, downY = 0, arrowW = 24, arrowH = 24;
    int32_t titleX = 0, titleY = 0, titleFlag = 1;
    int32_t titlePicFlag = 0, titlePicX = 0, titlePicY = 0, titlePicUpper = 0;
    std::string titlePicName = "ta_backlog_title";
    std::string titleMessage, barMessage, firstMessage, upMessage, downMessage, voiceMessage;
    int32_t voiceX = -24, voiceY = 0, voiceW = 24, voiceH = 24;
    int32_t arrowPicFlag = 0, arrowAnimeFlag = 0, voicePicFlag = 0, voiceAnimeFlag = 0;
  };
  const Layout& GetLayout() const { return layout_; }

 private:
  static size_t Ring(int32_t e) { return size_t(uint32_t(e) & (kLines - 1)); }
  void ReadSettings();
  void CaptureFilteredScene();
  void ResetStore();
  int32_t Leave();
  int32_t LineY(int32_t i) const { return layout_.printY + (i + 3) * layout_.nextY; }
  void PrintText(int32_t x, int32_t y, const char* text, uint32_t colour);
  void PrintMark(CPicture* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t column,
                 const CCursorAnimation& animation, int animated);
  void PrintTitlePicture(int32_t upper);

  std::array<std::array<char, kTextSize>, kLines> texts_{};
  std::array<uint32_t, kLines> colours_{};
  std::array<std::array<char, kVoiceSize>, kLines> voices_{};
  int32_t keptCount_ = 0, writePos_ = 0, viewTop_ = 0;

  Layout layout_;
  std::unique_ptr<CTextWriter> writer_;
  CPicture arrows_, upArrow_, downArrow_, voiceMark_;
  int32_t wait_ = 0;
  int32_t hoveredVoice_ = -1;
  int32_t upPressed_ = 0, downPressed_ = 0;
  CCursorAnimation voiceAnimation_, arrowAnimation_;
};
