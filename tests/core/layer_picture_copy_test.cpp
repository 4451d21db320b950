// A change of scene loads the new background twice: into a spare layer for
// the transition, then into the layer that keeps it. The second load copies
// what the spare layer holds instead of decoding the file again, but only
// while that copy is exactly what a decode would give: the spare layer still
// holds the file as it was loaded, and no JPEG stream was decoded since
// (a stream may lean on the tables the decoder keeps from the one before).
#include <gtest/gtest.h>

#include <vector>

#include "core/script_codes.h"
#include "graphics/picture.h"
#include "layer_stage.h"
#include "support/dwq_writer.h"
#include "support/jpeg_reference.h"

using coretest::kStageHeight;
using coretest::kStageWidth;
using coretest::Pause;
using testsupport::ScriptAssembler;

namespace {

constexpr int kSpareLayer = 1, kOtherLayer = 2;
constexpr int kEffectPlain = 0, kEffectHide = 66, kEffectTransition = 59, kEffectMaskWipe = 97;
constexpr int kTransitionFrames = 4, kPattern = 19;

// Everything a load leaves in a picture that drawing reads.
struct Planes {
  int width = 0, height = 0, hasMask = 0, hasMaskPart = 0;
  int trim[4] = {};
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;
  bool operator==(const Planes&) const = default;
};

Planes PlanesOf(const CPicture& p) {
  Planes out;
  out.width = p.GetWidth();
  out.height = p.GetHeight();
  out.hasMask = p.HasMask();
  out.hasMaskPart = p.HasMaskPart();
  out.trim[0] = p.TrimLeft(), out.trim[1] = p.TrimRight(), out.trim[2] = p.TrimTop(), out.trim[3] = p.TrimBottom();
  const size_t count = size_t(out.width) * size_t(out.height);
  out.pixels.assign(p.GetPixels(), p.GetPixels() + count);
  if (p.HasMask()) out.mask.assign(p.GetMask(), p.GetMask() + count);
  return out;
}

// The file decoded on its own, as a fresh picture.
Planes Decoded(const std::vector<uint8_t>& file) {
  CPicture p;
  EXPECT_EQ(p.LoadDWQData(file, 0), 1);
  return PlanesOf(p);
}

uint8_t RightHalfMask(int x, int) { return x < kStageWidth / 2 ? 0 : 255; }

std::vector<uint8_t> JpegFile(uint32_t seed) {
  testsupport::DwqPicture p;
  testsupport::JpegOptions options;
  p.jpeg = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(kStageWidth, kStageHeight, seed), kStageWidth,
                                   kStageHeight, options);
  p.jpegWidth = kStageWidth;
  p.jpegHeight = kStageHeight;
  return testsupport::WriteDwq(p);
}

class LayerPictureCopy : public coretest::LayerStage {};

}  // namespace

TEST_F(LayerPictureCopy, TheSecondLoadOfAChangeOfSceneCopiesOnlyWhatADecodeWouldGive) {
  // Each picture in two versions: the file at the first load, and the one
  // written over it before the second, so that the layer shows which of
  // them it took (a copy of the first or a decode of the second).
  struct Picture {
    const char* name;
    const char* path;
    std::vector<uint8_t> first, second;
  };
  const Picture coded{"cd001", "dwq/cd/cd001.dwq", testsupport::CodedPictureFile(6, kStageWidth, kStageHeight),
                      testsupport::CodedPictureFile(7, kStageWidth, kStageHeight)};
  const Picture masked{"mk001", "dwq/mk/mk001.dwq",
                       testsupport::CodedPictureFile(6, kStageWidth, kStageHeight, RightHalfMask),
                       testsupport::CodedPictureFile(7, kStageWidth, kStageHeight, RightHalfMask)};
  const Picture photo{"jp001", "dwq/jp/jp001.dwq", JpegFile(1), JpegFile(2)};
  const std::vector<uint8_t> otherPhoto = JpegFile(3);

  enum Between { kNothing, kAnotherJpeg, kMaskWiped, kSpareReloaded };
  struct Case {
    const char* what;
    const Picture& picture;
    Between between;
    bool copied;
  };
  const Case cases[] = {
      {"coded picture", coded, kNothing, true},
      {"picture with a mask", masked, kNothing, true},
      {"JPEG picture", photo, kNothing, true},
      {"coded picture, a JPEG decoded after it", coded, kAnotherJpeg, true},
      {"JPEG picture, another JPEG decoded after it", photo, kAnotherJpeg, false},
      {"the spare layer's mask wiped in place", masked, kMaskWiped, false},
      {"the spare layer given another picture", coded, kSpareReloaded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    a.Command(kCommandLayerEffect, {0, kEffectPlain});
    a.CommandText(kCommandLayerPicture, kSpareLayer, c.picture.name);
    a.Command(kCommandLayerEffect, {kSpareLayer, kEffectHide});
    a.Command(kCommandLayerEffect, {0, kEffectTransition, kTransitionFrames, kPattern, kSpareLayer});
    if (c.between == kAnotherJpeg) a.CommandText(kCommandLayerPicture, kOtherLayer, "jp002");
    if (c.between == kMaskWiped) a.Command(kCommandLayerEffect, {kSpareLayer, kEffectMaskWipe, 0, 20, 1, 5});
    if (c.between == kSpareReloaded) a.CommandText(kCommandLayerPicture, kSpareLayer, "bg002");
    Pause(a);
    a.CommandText(kCommandLayerPicture, 0, c.picture.name);
    a.Command(kCommandLayerEffect, {0, kEffectPlain});
    a.Command(kCommandResetLayer, {kSpareLayer});
    Pause(a);
    Start(a, {}, {{c.picture.path, std::string(c.picture.first.begin(), c.picture.first.end())},
                  {"dwq/jp/jp002.dwq", std::string(otherPhoto.begin(), otherPhoto.end())}});
    RunScriptStep();
    h.RunFrames(kTransitionFrames + 2);
    h.Folder().Write(c.picture.path, c.picture.second);
    h.Boxes().boxes.clear();
    RunScriptStep();
    h.RunFrames(1);

    const CPicture& shown = *game->GetBufferPicture(0);
    EXPECT_EQ(std::string(shown.GetName()), std::string(c.picture.name).substr(0, 2) + "\\" + c.picture.name);
    const Planes layer = PlanesOf(shown);
    EXPECT_TRUE(h.BoxLines().empty());
    // The reference decodes come last: each is a JPEG stream of its own.
    const Planes first = Decoded(c.picture.first), second = Decoded(c.picture.second);
    ASSERT_NE(first.pixels, second.pixels);
    EXPECT_TRUE(layer == (c.copied ? first : second));
    if (c.picture.first == coded.first && c.between != kAnotherJpeg) {
      // Without a mask the layer covers the screen with the picture.
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{40, 20}, std::pair{63, 47}})
        EXPECT_EQ(At(x, y), layer.pixels[size_t(y) * kStageWidth + size_t(x)]) << x << "," << y;
    }
  }
}

TEST_F(LayerPictureCopy, ACopiedBackgroundShowsOnTheScreenAsTheDecodedOneDoes) {
  // The change of scene from bg001 to bg002, and the same scene with the
  // spare layer given the same file under its name in capitals, which is
  // another name to the copy, so that bg002 is decoded again: the screens of
  // the two runs agree frame by frame.
  std::vector<std::vector<uint32_t>> screens[2];
  const char* spareNames[2] = {"bg002", "BG002"};
  for (int run = 0; run < 2; ++run) {
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    a.Command(kCommandLayerEffect, {0, kEffectPlain});
    a.CommandText(kCommandLayerPicture, kSpareLayer, spareNames[run]);
    a.Command(kCommandLayerEffect, {kSpareLayer, kEffectHide});
    a.Command(kCommandLayerEffect, {0, kEffectTransition, kTransitionFrames, kPattern, kSpareLayer});
    Pause(a);
    a.CommandText(kCommandLayerPicture, 0, "bg002");
    a.Command(kCommandLayerEffect, {0, kEffectPlain});
    a.Command(kCommandResetLayer, {kSpareLayer});
    Pause(a);
    Start(a);
    RunScriptStep();
    for (int f = 0; f < kTransitionFrames + 2; ++f) {
      h.RunFrames(1);
      screens[run].push_back(Screen());
    }
    RunScriptStep();
    for (int f = 0; f < 2; ++f) {
      h.RunFrames(1);
      screens[run].push_back(Screen());
    }
    EXPECT_EQ(screens[run].back()[0], testsupport::CodedPixel(coretest::kOtherBackgroundTag, 0, 0));
  }
  EXPECT_EQ(screens[0], screens[1]);
}
