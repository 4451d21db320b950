// The screen buffer: the one 32-bit software frame that all drawing goes into,
// its clip rectangle and the list of rectangles changed this frame. The state
// is module-level and reached through free functions; CScreenBuffer creates and
// destroys the buffers together with the pixel-operation managers.
//
// Pixel format everywhere: blue in bits 0-7, green 8-15, red 16-23; bits 24-31
// carry no colour (fills write 0, copies carry them, the display ignores them).
#pragma once

#include <cstdint>

uint32_t* GetScreenPixels();
uint8_t* GetScreenLineBuffer();
int GetScreenWidth();
int GetScreenHeight();
int GetClipLeft();
int GetClipTop();
int GetClipRight();
int GetClipBottom();

// 1 with the rectangle replaced by its part on the screen, or 0 (unchanged)
// when no part of it lies there.
int ClipToScreen(int& x, int& y, int& w, int& h);

// Update rectangles: at most this many per frame; one more makes the frame a
// full update.
constexpr int kMaxUpdateRects = 255;

// Start of a frame: empties the list; the frame is a full update when the
// previous frame asked for it.
void ResetUpdateRects();
void AddUpdateRect(int x, int y, int w, int h);
int GetUpdateRectCount();
// 1 and rectangle i, or 0 with (0, 0, 8, 8) when i is out of range.
int GetUpdateRect(int i, int& x, int& y, int& w, int& h);
// Makes this frame and the next one full updates; returns 0.
int RequestFullUpdate();
void SetFullUpdate(int value);
int IsFullUpdate();

class CColorEffectManager;
class CPrimitiveManager;
class CBlitterManager;

// Owns the screen pixels (width x (height + 2): two spare rows that drawing
// code may touch), the line buffer of the primitives, the picture system and
// the three pixel-operation managers. One exists from start-up to shutdown.
class CScreenBuffer {
 public:
  CScreenBuffer(int width, int height);
  ~CScreenBuffer();
  CScreenBuffer(const CScreenBuffer&) = delete;
  CScreenBuffer& operator=(const CScreenBuffer&) = delete;

 private:
  CColorEffectManager* colorEffects_ = nullptr;
  CPrimitiveManager* primitives_ = nullptr;
  CBlitterManager* blitters_ = nullptr;
};
