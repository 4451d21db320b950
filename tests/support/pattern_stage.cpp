/*
 * Builds coded pictures, has a transition pattern draw them to the harness's screen and compares
 * that screen with either picture. Expected pixels pass through one lookup that applies the offset
 * and the palette, so indexed and 32-bit pictures are compared alike as colours.
 */
#include "support/pattern_stage.h"

#include <sstream>

#include "effects/effect_layer_manager.h"
#include "effects/picture_transitions.h"
#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"

namespace testsupport {

std::unique_ptr<CPicture> MakeCodedPicture(int tag, int w, int h) {
  auto picture = std::make_unique<CPicture>();
  LoadCodedPicture(*picture, tag, w, h);
  return picture;
}

std::unique_ptr<CPicture> MakeIndexedPicture(int tag, int w, int h, bool keep8bit) {
  DwqPicture dwq;
  dwq.width = w;
  dwq.height = h;
  dwq.bitsPerPixel = 8;
  for (int i = 0; i < 256; ++i) dwq.palette.push_back(CodedPixel(tag, i, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.indices.push_back(uint8_t((x + 3 * y) & 0xFF));
  auto picture = std::make_unique<CPicture>();
  picture->LoadDWQData(WriteDwq(dwq), keep8bit ? 1 : 0);
  return picture;
}

PatternStage::PatternStage(int width, int height) : EffectHarness(width, height) {
  // The set is borrowed from the effect and not freed here. It is null when effect 59 is no
  // transition, and Draw and Set need it to be present.
  auto* transition = dynamic_cast<CEffectTransition*>(Facade().Manager()->GetEffect(59));
  set_ = transition ? transition->PatternSet() : nullptr;
  MakePictures(width, height, width, height);
}

// Defined here because the header only declares CPicture, and unique_ptr needs the whole type to
// delete it.
PatternStage::~PatternStage() = default;

// The former pictures are freed, so references taken from Old() or New() before this call must not
// be used afterwards.
void PatternStage::MakePictures(int oldW, int oldH, int newW, int newH) {
  old_ = MakeCodedPicture(kOldTag, oldW, oldH);
  new_ = MakeCodedPicture(kNewTag, newW, newH);
}

void PatternStage::Draw(int n, int step, int total, const PictureOffset* oldAt, const PictureOffset* newAt) {
  set_->Draw(n, old_.get(), new_.get(), step, total, oldAt, newAt);
}

namespace {

uint32_t AreaPixel(const CPicture& picture, int x, int y, PictureOffset at) {
  // The offset says which picture pixel lies at the screen's corner: with (2, 0), screen x 0 shows
  // picture x 2. Places outside the picture read as 0, so DiffersFrom expects 0 on the screen
  // there.
  const int px = x + at.x, py = y + at.y;
  if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight()) return 0;
  // A picture with a kept palette holds indices, which must go through the palette to be
  // comparable with screen pixels.
  if (picture.IsPaletteKept())
    return picture.GetPalette()[picture.GetIndexPixels()[size_t(py) * picture.GetWidth() + px]];
  return picture.GetPixels()[size_t(py) * picture.GetWidth() + px];
}

}  // namespace

uint32_t PatternStage::OldAt(int x, int y, PictureOffset at) const { return AreaPixel(*old_, x, y, at); }
uint32_t PatternStage::NewAt(int x, int y, PictureOffset at) const { return AreaPixel(*new_, x, y, at); }

std::string PatternStage::DiffersFrom(const CPicture& picture, PictureOffset at) const {
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      const uint32_t want = AreaPixel(picture, x, y, at);
      if (At(x, y) == want) continue;
      std::ostringstream out;
      // The coordinates go out before std::hex, which stays in force for both pixel values.
      out << "(" << x << ", " << y << ") holds 0x" << std::hex << At(x, y) << " expected 0x" << want;
      return out.str();
    }
  return "";
}

}  // namespace testsupport
