// A small stage for effect tests: a screen buffer whose two spare rows hold
// guard words, the effect front object on it, layer pictures whose pixels
// encode their own coordinates, and a frame driver that makes the calls a
// message screen makes every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect_facade.h"
#include "effects/effect_layer.h"

class CScreenBuffer;
class CPicture;

namespace testsupport {

constexpr uint32_t kScreenGuard = 0xC0DEFACEu;

// Pixel (x, y) of a coded picture (at most 256 x 256): the tag in red, y in
// green, x in blue.
constexpr uint32_t CodedPixel(int tag, int x, int y) {
  return uint32_t(tag & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF);
}

// A DWQ file of a coded picture w x h (at most 256 x 256), for a game folder.
// mask: null for no mask plane, else the mask byte of (x, y).
std::vector<uint8_t> CodedPictureFile(int tag, int w, int h, uint8_t (*mask)(int x, int y) = nullptr);

// Loads a picture w x h of coded pixels (through a DWQ file, as the game
// loads them). mask: null for no mask plane, else the mask byte of (x, y).
// 1 when loaded.
int LoadCodedPicture(CPicture& picture, int tag, int w, int h, uint8_t (*mask)(int x, int y) = nullptr);

class EffectHarness {
 public:
  explicit EffectHarness(int width = 64, int height = 48);
  ~EffectHarness();

  CEffectFacade& Facade() { return *facade_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Loads a coded picture into layer `layer`'s picture and attaches it.
  void ShowCodedPicture(int layer, int tag, int w, int h, uint8_t (*mask)(int, int) = nullptr);
  int Start(int layer, int effect, std::vector<int32_t> params);
  int SetRect(int layer, int selector, int x, int y, int w, int h);

  // One frame: begin-frame, step, redraw check, draw pass 0 and pass 1,
  // finish check, then `frames` frames of time.
  void RunFrame(int frames = 1);
  void RunFrames(int n);

  uint32_t* Screen() const;
  uint32_t At(int x, int y) const;
  // Every pixel of the screen set to one value (to see what a draw covers).
  void ClearScreen(uint32_t value);
  std::vector<uint32_t> ScreenCopy() const;
  // True while the spare rows after the screen still hold only guard words.
  bool GuardsIntact() const;

  // Re-seeds the game's generator so a test sees a fixed sequence.
  static void Reseed(uint32_t seed);

 private:
  int width_, height_;
  std::unique_ptr<CScreenBuffer> screen_;
  std::unique_ptr<CEffectFacade> facade_;
};

}  // namespace testsupport
