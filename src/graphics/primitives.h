// Drawing primitives straight into the screen buffer: a solid rectangle, a
// rectangle blended with a colour, a rectangle and a filled ellipse that add a
// signed colour offset, and a one-pixel line. Colours are R, G, B in 0..255,
// offsets -255..255. Each clips itself to the screen; none adds an update
// rectangle. The free functions do nothing while no screen buffer exists.
#pragma once

void FillRect(int x, int y, int w, int h, int r, int g, int b);
// Colour weight percent p over the screen.
void BlendRect(int x, int y, int w, int h, int r, int g, int b, int p);
void AddRectColor(int x, int y, int w, int h, int dR, int dG, int dB);
void AddEllipseColor(int cx, int cy, int rx, int ry, int dR, int dG, int dB);
void DrawLine(int x0, int y0, int x1, int y1, int r, int g, int b);
// A primitive slot that was never filled: draws nothing.
void DrawAbsentPrimitive(int, int, int, int, int, int, int, int, int, int, int);

// Creates the primitive objects with the screen buffer and deletes them, last
// created first, with it.
class CPrimitiveManager {
 public:
  CPrimitiveManager();
  virtual ~CPrimitiveManager();
  CPrimitiveManager(const CPrimitiveManager&) = delete;
  CPrimitiveManager& operator=(const CPrimitiveManager&) = delete;
};
