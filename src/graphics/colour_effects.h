// Whole-screen colour effects: blend with a colour, fill, scale the channels,
// add signed offsets, grey and negate, each worked in place on the visible
// screen (the spare rows untouched). Screens use them for dimmed, tinted or
// cleared backgrounds, effects for flashes and fades. None adds an update
// rectangle. The free functions do nothing while no screen buffer exists.
#pragma once

// Screen weight p1 against the colour's weight p2 (percent). G = -1 repeats R,
// B = -1 repeats G, p2 = -1 means 100 - p1.
void BlendScreenWithColor(int p1, int r, int g = -1, int b = -1, int p2 = -1);
// G = -1 repeats R, B = -1 repeats G.
void FillScreen(int r, int g = -1, int b = -1);
// Percent per channel; -1 repeats the previous channel's value.
void ScaleScreenColor(int pR, int pG = -1, int pB = -1);
// Signed offsets per channel; -9999 repeats the previous channel's value.
void AddScreenColor(int dR, int dG = -9999, int dB = -9999);
void GrayScreen();
void NegateScreen();

// Creates the six effect objects with the screen buffer and deletes them,
// last created first, with it.
class CColorEffectManager {
 public:
  CColorEffectManager();
  virtual ~CColorEffectManager();
  CColorEffectManager(const CColorEffectManager&) = delete;
  CColorEffectManager& operator=(const CColorEffectManager&) = delete;
};
