/*
 * Holds the frame's memory, clip rectangle and list of changed rectangles in two module-level
 * objects that the free functions read and change. The CScreenBuffer constructor sets size and
 * memory before it creates the managers; the destructor goes the other way. Drawing code gets its
 * address from g_screen.at, which switches between the buffer's own block and a lent one.
 * ResetUpdateRects opens a frame, then AddUpdateRect gathers clipped rectangles until their number
 * or area calls for a full update.
 */
#include "graphics/screen_buffer.h"

#include <cstring>

#include "graphics/blitters.h"
#include "graphics/colour_effects.h"
#include "graphics/picture_system.h"
#include "graphics/primitives.h"
#include "host/aligned_buffer.h"

namespace {

struct UpdateRect {
  int x, y, w, h;
};

struct ScreenState {
  int width = 800;
  int height = 600;
  int clipLeft = 0, clipTop = 0, clipRight = 800, clipBottom = 600;
  host::AlignedBuffer pixels;
  // Where the screen is now: its own memory or the memory it moved into.
  uint32_t* at = nullptr;
  host::AlignedBuffer lineBuffer;
};

struct UpdateList {
  UpdateRect rects[kMaxUpdateRects];
  int count = 0;
  int64_t areaSum = 0;  // overlaps count twice
  // The first frame after start is a full update.
  int fullUpdate = 1;
  // ResetUpdateRects moves this into fullUpdate, so the 1 keeps the first frame full even after
  // its reset.
  int forcedNextFrame = 1;
};

ScreenState g_screen;
UpdateList g_updates;

}  // namespace

uint32_t* GetScreenPixels() { return g_screen.at; }
uint8_t* GetScreenLineBuffer() { return g_screen.lineBuffer.Data(); }
int GetScreenWidth() { return g_screen.width; }
int GetScreenHeight() { return g_screen.height; }
int GetClipLeft() { return g_screen.clipLeft; }
int GetClipTop() { return g_screen.clipTop; }
int GetClipRight() { return g_screen.clipRight; }
int GetClipBottom() { return g_screen.clipBottom; }

int ClipToScreen(int& x, int& y, int& w, int& h) {
  const int sw = g_screen.width, sh = g_screen.height;
  if (w <= 0 || h <= 0 || x >= sw || y >= sh || int64_t(x) + w < 0 || int64_t(y) + h < 0) return 0;
  // Works on copies, so a rectangle that fails a later test leaves the caller's values alone. With
  // x = -10 and w = 30 the copies become 0 and 20.
  int nx = x, ny = y, nw = w, nh = h;
  if (nx < 0) {
    nw += nx;
    nx = 0;
  }
  if (ny < 0) {
    nh += ny;
    ny = 0;
  }
  // A rectangle ending exactly at 0 gets past the first test and stops here: x = -10, w = 10
  // leaves no width.
  if (nw <= 0 || nh <= 0) return 0;
  if (int64_t(nx) + nw > sw) nw = sw - nx;
  if (int64_t(ny) + nh > sh) nh = sh - ny;
  if (nw <= 0 || nh <= 0) return 0;
  x = nx;
  y = ny;
  w = nw;
  h = nh;
  return 1;
}

namespace {

uint32_t* OwnScreenPixels() { return reinterpret_cast<uint32_t*>(g_screen.pixels.Data()); }
size_t ScreenBytes() { return size_t(g_screen.width) * size_t(g_screen.height + kScreenSpareRows) * 4; }

}  // namespace

void MoveScreenInto(uint32_t* pixels) {
  if (!g_screen.at || !pixels || pixels == g_screen.at) return;
  // Copies from wherever the screen is now, so it may go from one lent block straight to another.
  std::memcpy(pixels, g_screen.at, ScreenBytes());
  g_screen.at = pixels;
}

void MoveScreenHome() {
  uint32_t* home = OwnScreenPixels();
  // With no screen buffer both pointers are null, so this returns too.
  if (g_screen.at == home) return;
  std::memcpy(home, g_screen.at, ScreenBytes());
  g_screen.at = home;
}

void ResetUpdateRects() {
  g_updates.count = 0;
  g_updates.areaSum = 0;
  g_updates.fullUpdate = g_updates.forcedNextFrame;
  g_updates.forcedNextFrame = 0;
}

void AddUpdateRect(int x, int y, int w, int h) {
  UpdateList& u = g_updates;
  // Tested before clipping, so once the list is full even a rectangle off the screen makes the
  // frame a full update.
  if (u.count == kMaxUpdateRects) {
    u.fullUpdate = 1;
    return;
  }
  const int sw = g_screen.width, sh = g_screen.height;
  // Clipped in 64 bits: rectangles from scripts and settings may be huge.
  int64_t x0 = x, y0 = y, x1 = int64_t(x) + w, y1 = int64_t(y) + h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > sw) x1 = sw;
  if (y1 > sh) y1 = sh;
  if (x1 <= x0 || y1 <= y0) return;
  x = int(x0);
  y = int(y0);
  w = int(x1 - x0);
  h = int(y1 - y0);
  // Drops a rectangle that lies inside an earlier one. An earlier one inside the new one stays
  // listed, and its area counts again.
  for (int i = 0; i < u.count; ++i) {
    const UpdateRect& r = u.rects[i];
    if (x >= r.x && y >= r.y && x + w <= r.x + r.w && y + h <= r.y + r.h) return;
  }
  u.rects[u.count++] = {x, y, w, h};
  u.areaSum += int64_t(w) * h;
  // At 800 x 600 the limit is 480000 pixels, which two 800 x 300 halves reach.
  if (u.areaSum >= int64_t(sw) * sh) u.fullUpdate = 1;
}

int GetUpdateRectCount() { return g_updates.count; }

int GetUpdateRect(int i, int& x, int& y, int& w, int& h) {
  if (i < 0 || i >= g_updates.count) {
    x = 0;
    y = 0;
    w = 8;
    h = 8;
    return 0;
  }
  const UpdateRect& r = g_updates.rects[i];
  x = r.x;
  y = r.y;
  w = r.w;
  h = r.h;
  return 1;
}

int RequestFullUpdate() {
  g_updates.fullUpdate = 1;
  g_updates.forcedNextFrame = 1;
  return 0;
}

void SetFullUpdate(int value) { g_updates.fullUpdate = value; }
int IsFullUpdate() { return g_updates.fullUpdate; }

CScreenBuffer::CScreenBuffer(int width, int height) {
  g_screen.width = width;
  g_screen.height = height;
  g_screen.clipLeft = 0;
  g_screen.clipTop = 0;
  g_screen.clipRight = width;
  g_screen.clipBottom = height;
  // Cleared rather than left as it comes: the first frames are then the same
  // on every run, which the screen checksums of the end-to-end tests rely on.
  // Fresh pages are clear already and are not written here.
  g_screen.pixels.AllocateZeroed(size_t(width) * size_t(height + kScreenSpareRows) * 4);
  g_screen.at = OwnScreenPixels();
  g_screen.lineBuffer.AllocateZeroed(size_t(height) * 32);
  InitPictureSystem();
  colorEffects_ = new CColorEffectManager;
  primitives_ = new CPrimitiveManager;
  blitters_ = new CBlitterManager;
}

CScreenBuffer::~CScreenBuffer() {
  // The managers go first, in reverse order of creation, while the screen memory still exists.
  delete blitters_;
  delete primitives_;
  delete colorEffects_;
  ShutdownPictureSystem();
  g_screen.lineBuffer.Free();
  g_screen.pixels.Free();
  g_screen.at = nullptr;
}
