/*
 * Drives the effect code without a game around it. Coded pictures go through the DWQ writer and
 * the picture loader into a layer, an effect is started on that layer, and each RunFrame steps and
 * draws it onto the shared screen buffer, whose pixels tests then read.
 */
#include "support/effect_harness.h"

#include <algorithm>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "support/dwq_writer.h"

namespace testsupport {

std::vector<uint8_t> CodedPictureFile(int tag, int w, int h, uint8_t (*mask)(int, int)) {
  DwqPicture dwq;
  dwq.width = w;
  dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      dwq.pixels.push_back(CodedPixel(tag, x, y));
      if (mask) dwq.mask.push_back(mask(x, y));
    }
  return WriteDwq(dwq);
}

int LoadCodedPicture(CPicture& picture, int tag, int w, int h, uint8_t (*mask)(int, int)) {
  return picture.LoadDWQData(CodedPictureFile(tag, w, h, mask), 0);
}

EffectHarness::EffectHarness(int width, int height)
    : width_(width), height_(height), screen_(std::make_unique<CScreenBuffer>(width, height)) {
  // The buffer has two rows more than the visible height. At 64 x 48, words 3072 to 3199 receive
  // the guard value, and a draw that runs past the last row changes them.
  std::fill(Screen() + size_t(width_) * height_, Screen() + size_t(width_) * (height_ + 2), kScreenGuard);
  facade_ = std::make_unique<CEffectFacade>();
}

EffectHarness::~EffectHarness() {
  // The facade goes first, while the screen it draws on still exists.
  facade_.reset();
  screen_.reset();
}

void EffectHarness::ShowCodedPicture(int layer, int tag, int w, int h, uint8_t (*mask)(int, int)) {
  LoadCodedPicture(*facade_->GetLayerPicture(layer), tag, w, h, mask);
  facade_->AttachPicture(layer, layer);
}

int EffectHarness::Start(int layer, int effect, std::vector<int32_t> params) {
  // The parameters are this call's own copy, so the pointer handed over is good only until Start
  // returns.
  return facade_->StartEffect(layer, effect, int(params.size()), params.data());
}

int EffectHarness::SetRect(int layer, int selector, int x, int y, int w, int h) {
  const int32_t rect[4] = {x, y, w, h};
  facade_->SetLayerRect(layer, selector, rect);
  return 1;
}

void EffectHarness::RunFrame(int frames) {
  facade_->BeginFrame();
  facade_->StepFrame();
  facade_->RequestRedrawIfAnimating();
  facade_->Draw(0, 1);
  facade_->Draw(1, 1);
  facade_->CheckFinished();
  // Time moves after drawing, so the first frame shows the effect at its starting time.
  // RunFrame(3) draws once and then advances by three, whereas RunFrames(3) draws three times, one
  // step apart.
  facade_->AdvanceTime(frames);
}

void EffectHarness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

uint32_t* EffectHarness::Screen() const { return GetScreenPixels(); }

uint32_t EffectHarness::At(int x, int y) const { return Screen()[size_t(y) * width_ + x]; }

void EffectHarness::ClearScreen(uint32_t value) { std::fill(Screen(), Screen() + size_t(width_) * height_, value); }

std::vector<uint32_t> EffectHarness::ScreenCopy() const {
  return std::vector<uint32_t>(Screen(), Screen() + size_t(width_) * height_);
}

bool EffectHarness::GuardsIntact() const {
  const uint32_t* spare = Screen() + size_t(width_) * height_;
  return std::all_of(spare, spare + size_t(width_) * 2, [](uint32_t w) { return w == kScreenGuard; });
}

void EffectHarness::Reseed(uint32_t seed) { base::SeedRandom(seed); }

}  // namespace testsupport
