// The load meter of the debug settings: the last frame's duration in
// milliseconds as two digits and a blinking marker, drawn from a font picture
// of the sys folder whose cells are numbered 16 a row (the markers 0, 11 and
// 13 in the first row, the digits 0-9 in the second).
#pragma once

#include <cstdint>

#include "core/frame_meter.h"

class CPicture;
class CTextTable;

class CLoadMeter : public CFrameMeter {
 public:
  static constexpr int32_t kCellsPerRow = 16;
  static constexpr int32_t kDigitStep = 16;  // the digits stand 16 pixels apart
  // The cells drawn: the marker while the whole screen is redrawn, and the
  // two looks of the blinking marker.
  static constexpr int32_t kFullUpdateCell = 11, kBlinkOnCell = 0, kBlinkOffCell = 13;

  // Reads its keys from the game's settings table (not owned; may be null)
  // and finds its font picture in the system-picture cache.
  explicit CLoadMeter(CTextTable* settings);
  ~CLoadMeter() override = default;

  void SetStartTime(uint32_t ms) override { startTime_ = ms; }
  void EndFrame(uint32_t ms) override { duration_ = int32_t(ms - startTime_); }
  void Print(int32_t value) override;

  int32_t GetDuration() const { return duration_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  int32_t GetCellWidth() const { return cellWidth_; }
  int32_t GetCellHeight() const { return cellHeight_; }

 private:
  void DrawCell(int32_t cell, int32_t x, int32_t y);

  CPicture* font_ = nullptr;
  uint32_t startTime_ = 0;
  int32_t duration_ = 0;
  int32_t x_ = 0, y_ = 0, cellWidth_ = 16, cellHeight_ = 16;
  int32_t blink_ = 0;
};
