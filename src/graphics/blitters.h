// The blitters: the per-pixel work of every picture-to-screen operation
// (copies, keyed copies, alpha blends through the mask plane, translucent,
// grey, silhouette, additive, colour-shifted and luminance drawing, scaled
// drawing, cross-fades and whole-screen blends). The picture operations clip
// first and call these forwarders, which do nothing while no screen buffer
// exists. A rectangle that does not lie wholly inside both the screen and the
// picture is refused, so no call reads or writes outside either.
//
// Arguments: destination (dx, dy) on the screen, source (sx, sy) in the
// picture, size w x h, the picture's pixels (and mask plane), its width (the
// row length) and height, then the operation's own values. Percentages are
// 0..100 (others are clamped); k(p) = p * 256 / 100.
#pragma once

#include <cstdint>

// Grey from the source's green byte. With a palette the source is 8-bit
// indices; else with a mask the grey is blended through it; else, with
// useKey, pixels equal to the picture's first pixel are skipped.
void BlitGray(int dx, int dy, int sx, int sy, int w, int h, const void* pixels, const uint8_t* mask, int pw, int ph,
              int useKey, const uint32_t* palette);
void BlitTranslucent(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph,
                     int percent);
void BlitTranslucentKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph,
                          int percent);
void BlitTranslucentMasked(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask,
                           int pw, int ph, int percent);
void BlitMaskAlpha(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                   int ph);
void BlitCopyKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph);
void BlitCopy(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph);
void BlitPaletteKeyed(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* indices, int pw, int ph,
                      const uint32_t* palette);
void BlitPalette(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* indices, int pw, int ph,
                 const uint32_t* palette);
// The colour wherever the mask differs from its byte at (sx, sy).
void BlitSilhouette(int dx, int dy, int sx, int sy, int w, int h, const uint8_t* mask, int pw, int ph, int r, int g,
                    int b);
void BlitAdd(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, int pw, int ph);
// Source area (sx, sy, sw, sh) scaled onto (dx, dy, dw, dh), clipped to the
// screen here; a negative source size mirrors.
void BlitZoom(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const uint32_t* pixels,
              const uint8_t* mask, int pw, int ph, int useMask, int percent);
void BlitColorShift(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                    int ph, int modeFlag, int dR, int dG, int dB);
// Two pictures through their masks into one destination rectangle: the first
// from (sx, sy), the second from (sx2, sy2), weights p1 and p2.
void BlitCrossFadeMasked(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask,
                         int pw, int ph, const uint32_t* pixels2, const uint8_t* mask2, int pw2, int ph2, int sx2,
                         int sy2, int p1, int p2);
// The whole screen: screen weight q1 against the picture area at (ox, oy).
void BlendScreenWithPicture(const uint32_t* pixels, int pw, int ph, int ox, int oy, int q1, int q2);
// The whole screen from two picture areas.
void BlendScreenWithTwoPictures(const uint32_t* pixels1, int pw1, int ph1, int ox1, int oy1, const uint32_t* pixels2,
                                int pw2, int ph2, int ox2, int oy2, int q1, int q2);
// The luminance of one of source and screen on the colour of the other
// (swap: the source's colour), weighed by the mask or the constant alpha.
void BlitLuminance(int dx, int dy, int sx, int sy, int w, int h, const uint32_t* pixels, const uint8_t* mask, int pw,
                   int ph, int swap, int alpha);

// Creates the blitter objects with the screen buffer and deletes them, last
// created first, with it.
class CBlitterManager {
 public:
  CBlitterManager();
  virtual ~CBlitterManager();
  CBlitterManager(const CBlitterManager&) = delete;
  CBlitterManager& operator=(const CBlitterManager&) = delete;
};
