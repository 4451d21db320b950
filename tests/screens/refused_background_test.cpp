// A background that the JPEG decoder refuses (a progressive JPEG) in a story
// played through the message screen: after the box the screen shows the
// background before it, or black where there was none, and never what was
// drawn in the frames before (a figure that moves leaves no trail).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/jpeg_reference.h"
#include "support/jpeg_stream_writer.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

namespace {

using testsupport::ScriptAssembler;
using testsupport::XtxFromPairs;

// The rows above the message text, and the option button's place.
constexpr int kAboveWindow = 380;
bool OnOptionButton(int x, int y) { return x >= 589 && x < 639 && y >= 7 && y < 61; }
uint8_t Whole(int, int) { return 255; }

std::vector<uint8_t> ProgressiveJpegPicture() {
  testsupport::DwqPicture p;
  p.jpeg = testsupport::EncodeJpeg(testsupport::PhotoLikePicture(800, 600, 7), 800, 600, {});
  p.jpeg[size_t(testsupport::FindJpegMarker(p.jpeg, 0xC0)) + 1] = 0xC2;
  p.jpegWidth = 800;
  p.jpegHeight = 600;
  return testsupport::WriteDwq(p);
}

class RefusedBackground : public ::testing::Test {
 protected:
  void Play(const ScriptAssembler& a) {
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", "0"}, {"fillColorG", "0"}, {"fillColorB", "0"}}));
    h.Folder().Write("init/PrintMessage.xtx", XtxFromPairs({{"printX", "100"}, {"printY", "450"}}));
    h.Folder().Write("dwq/bg/bg001.dwq", testsupport::CodedPictureFile(1, 800, 600));
    h.Folder().Write("dwq/bg/bg009.dwq", ProgressiveJpegPicture());
    h.Folder().Write("dwq/ch/ch001.dwq", testsupport::CodedPictureFile(2, 200, 200, Whole));
    h.Folder().Write("spt/sys.spt", a.Build());
    h.Boxes().boxes.clear();
    game = &h.Start();
    game->SetMouseSystemQuery(&mouse);
    game->NewGame(0, 0, -1, 0);
    Frames(20);
    ASSERT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      mouse.MoveTo(790, 590);
      h.RunFrames(1, 50);
    }
  }
  void Next() {
    testsupport::SendClick(game, mouse, 400, 300);
    Frames(20);
  }
  std::vector<uint32_t> Above() const {
    std::vector<uint32_t> rows;
    for (int y = 0; y < kAboveWindow; ++y)
      for (int x = 0; x < h.ScreenWidth(); ++x) rows.push_back(h.Pixel(x, y) & 0xFFFFFF);
    return rows;
  }
  std::vector<std::string> Boxes() const { return h.BoxLines(); }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
};

// The story shows a figure at (0, 0), over bg001 when given; then a refused
// background and a move of the figure to (400, 100) over five frames.
void FigureMovesOverARefusedBackground(ScriptAssembler& a, bool background) {
  if (background) a.CommandText(kCommandLayerPicture, 0, "bg001");
  a.CommandText(kCommandLayerPicture, 5, "ch001");
  a.Message("\x82\xA0", 1);
  a.CommandText(kCommandLayerPicture, 0, "bg009");
  a.Command(kCommandLayerRects, {5, 0, 0, 200, 200, 400, 100, 200, 200});
  a.Command(kCommandLayerEffect, {5, 52, 5});
  a.Message("\x82\xA2", 2);
}

TEST_F(RefusedBackground, ThePreviousBackgroundOrBlackIsShownAndNothingSmears) {
  for (bool background : {true, false}) {
    SCOPED_TRACE(background ? "over bg001" : "over nothing");
    ScriptAssembler a;
    FigureMovesOverARefusedBackground(a, background);
    Play(a);
    ASSERT_EQ(h.Pixel(10, 10) & 0xFFFFFF, testsupport::CodedPixel(2, 10, 10) & 0xFFFFFF);
    ASSERT_TRUE(Boxes().empty());
    Next();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"SystemCommand LOADDWQ ERROR: bg\\bg009"}));
    const std::vector<uint32_t> above = Above();
    for (int y = 0; y < kAboveWindow; ++y)
      for (int x = 0; x < 800; ++x) {
        if (OnOptionButton(x, y)) continue;
        const bool figure = x >= 400 && x < 600 && y >= 100 && y < 300;
        const uint32_t expected = figure       ? testsupport::CodedPixel(2, x - 400, y - 100)
                                  : background ? testsupport::CodedPixel(1, x, y)
                                               : 0u;
        ASSERT_EQ(above[size_t(y) * 800 + size_t(x)], expected & 0xFFFFFF) << x << "," << y;
      }
    if (game) game->SetMouseSystemQuery(nullptr);
    h.Stop();
    game = nullptr;
  }
}

}  // namespace
