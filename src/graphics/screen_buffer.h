// The screen buffer: the one 32-bit software frame that all drawing goes into,
// its clip rectangle and the list of rectangles changed this frame. The state
// is module-level and reached through free functions; CScreenBuffer creates and
// destroys the buffers together with the pixel-operation managers. The frame
// may move into memory lent from elsewhere (the display's texture, so that
// what the game draws is what the window shows) and back into its own.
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

// The rows below the picture that drawing code may touch: the screen's
// memory is width x (height + kScreenSpareRows) pixels, rows adjacent.
constexpr int kScreenSpareRows = 2;
// Copies the screen, spare rows included, into `pixels` (width x (height +
// kScreenSpareRows), rows adjacent), which GetScreenPixels hands out from then
// on. The memory must stay until MoveScreenHome.
void MoveScreenInto(uint32_t* pixels);
// Copies the screen back into the buffer's own memory, which it uses again;
// nothing when it is there already.
void MoveScreenHome();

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

// Owns the screen's own memory (wherever the screen lives), the line buffer
// of the primitives, the picture system and the three pixel-operation
// managers. One exists from start-up to shutdown.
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
