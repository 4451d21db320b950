// The codec check at start and the codec error screen: the start screen
// goes on when the game's movie plays and opens the codec error screen when
// it does not; the dialog is centred; each button's choice; "canButton"
// does nothing when nothing can be played.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/mode_table.h"
#include "host/event_pump.h"
#include "host/window_messages.h"
#include "product/game.h"
#include "screens/codec_error.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/movie_files.h"
#include "support/table_writer.h"

namespace {

using testsupport::GameHarness;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The three buttons side by side in the middle of the screen.
const Pairs kButtons = {{"notButtonPrintX", "100"},  {"notButtonPrintY", "400"},  {"notButtonSizeX", "100"},
                        {"notButtonSizeY", "40"},    {"canButtonPrintX", "300"},  {"canButtonPrintY", "400"},
                        {"canButtonSizeX", "100"},   {"canButtonSizeY", "40"},    {"exitButtonPrintX", "500"},
                        {"exitButtonPrintY", "400"}, {"exitButtonSizeX", "100"},  {"exitButtonSizeY", "40"},
                        {"notButtonFilename", "button"}, {"canButtonFilename", "button"},
                        {"exitButtonFilename", "button"}};

// Fills the whole picture with one colour and a full mask, so a single pixel read is enough to
// tell which picture was drawn there.
void WritePicture(const testsupport::TempGameFolder& folder, const std::string& path, int w, int h,
                  uint32_t colour) {
  testsupport::DwqPicture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(size_t(w) * size_t(h), colour);
  p.mask.assign(size_t(w) * size_t(h), 255);
  folder.Write(path, testsupport::WriteDwq(p));
}

class CodecCheck : public ::testing::Test {
 protected:
  // The game checks its movie at start; movie says whether default.wmv plays.
  void Start(bool movie, Pairs section = kButtons) {
    // Everything is written before h.Start, because the game reads its tables and checks the movie
    // while it starts.
    testsupport::WriteMinimalGameFiles(h.Folder(), {{"logoClassDisable", "1"}});
    h.Folder().Write("init/nothing.xtx", testsupport::XtxFromPairs({{"codecCheckFlag", "1"}}));
    h.Folder().Write("init/CodecError.xtx", testsupport::XtxFromPairs(section));
    // The bad movie is a file of 500 equal bytes, so the check meets a movie that exists but
    // cannot be decoded, not an absent one.
    h.Folder().Write("movie/default.wmv",
                     movie ? testsupport::EncodeTestMovie(platform::MovieRecipe{}) : std::vector<uint8_t>(500, 7));
    WritePicture(h.Folder(), "dwq/sys/CodecError.dwq", 800, 600, 0x00203040);
    WritePicture(h.Folder(), "dwq/sys/ta_dialog5.dwq", 200, 100, 0x00E0E0E0);
    WritePicture(h.Folder(), "dwq/sys/button.dwq", 100, 160, 0x00806040);
    testsupport::GameStart start;
    start.window = true;  // the quit posts its close to the window
    game = &h.Start(start);
    game->SetMouseSystemQuery(&mouse);
  }
  // The mouse is destroyed before the harness, which is declared above it, so the game must let go
  // of the pointer here. The game is null when a test never called Start.
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  // Places the fake mouse and sends the matching messages, since the game can ask for either. The
  // frame before the press lets the screen see the pointer over the button, and the ten after it
  // let the choice take effect.
  void Click(int x, int y) {
    mouse.MoveTo(x, y);
    game->WindowProc(nullptr, host::WM_MOUSEMOVE, 0, host::MakeLParam(x, y));
    h.RunFrames(1);
    game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(x, y));
    game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(x, y));
    h.RunFrames(10);
  }
  CCodecError* Screen() { return dynamic_cast<CCodecError*>(game->GetModeClass(mode::kCodecError)); }

  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
};

TEST_F(CodecCheck, APlayableMovieLetsTheGameStart) {
  Start(true);
  h.RunFrames(2);
  EXPECT_EQ(game->CheckCodec(), 4);
  EXPECT_EQ(game->GetCurrentMode(), mode::kLogo);
}

TEST_F(CodecCheck, AnUnplayableMovieOpensTheCentredDialog) {
  Start(false);
  h.RunFrames(2);
  EXPECT_EQ(game->CheckCodec(), 0);
  ASSERT_EQ(game->GetCurrentMode(), mode::kCodecError);
  ASSERT_NE(Screen(), nullptr);
  // The section gives no dialog position, so the 200 x 100 dialog is centred on 800 x 600: (800 -
  // 200) / 2 = 300 and (600 - 100) / 2 = 250.
  EXPECT_EQ(Screen()->GetDialogX(), 300);
  EXPECT_EQ(Screen()->GetDialogY(), 250);
  // The background with the dialog over it.
  EXPECT_EQ(h.Pixel(10, 10), 0x00203040u);
  EXPECT_EQ(h.Pixel(400, 300), 0x00E0E0E0u);
}

TEST_F(CodecCheck, TheButtonsChooseHowTheGameGoesOn) {
  // Each x is the middle of a 100-wide button: 150 in 100..199, 350 in 300..399, 550 in 500..599.
  // Only the skip case leaves the run mode at 0.
  const struct {
    const char* name;
    bool movie;
    int x;
    int32_t runMode;  // codecErrorRunMode afterwards
    int32_t mode;     // the mode afterwards
    bool quits;
  } cases[] = {
      {"skip", false, 150, 0, mode::kLogo, false},
      {"play disabled", false, 350, 1, mode::kCodecError, false},
      {"play", true, 350, 1, mode::kLogo, false},
      {"quit", false, 550, 1, mode::kCodecError, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.movie);
    // A playable movie would lead past this screen, so it is opened by hand in each case, and all
    // four take the same way in.
    game->SetNextMode(mode::kCodecError);
    game->ChangeMode();
    h.RunFrames(3);
    ASSERT_EQ(game->GetCurrentMode(), mode::kCodecError);
    EXPECT_EQ(Screen()->GetProbeResult(), c.movie ? 4 : 0);
    Click(c.x, 420);
    EXPECT_EQ(game->GetCodecErrorRunMode(), c.runMode);
    EXPECT_EQ(game->GetCurrentMode(), c.mode);
    // Reads the queue until it is empty, so that a close posted in this case is not counted in the
    // next one.
    bool closing = false;
    host::EventPump pump;
    host::Message m;
    while (pump.Next(&m)) closing = closing || m.message == host::WM_CLOSE;
    EXPECT_EQ(closing, c.quits);
  }
}

TEST_F(CodecCheck, ADialogAtAPositionStaysThere) {
  Pairs section = kButtons;
  section.insert(section.end(), {{"dialogPrintX", "40"}, {"dialogPrintY", "60"}});
  Start(false, section);
  h.RunFrames(2);
  ASSERT_EQ(game->GetCurrentMode(), mode::kCodecError);
  EXPECT_EQ(Screen()->GetDialogX(), 40);
  EXPECT_EQ(Screen()->GetDialogY(), 60);
  // The dialog now covers 40..239 by 60..159, so this point lies in it and the middle of the
  // screen shows the background again.
  EXPECT_EQ(h.Pixel(50, 70), 0x00E0E0E0u);
  EXPECT_EQ(h.Pixel(400, 300), 0x00203040u);
}

}  // namespace
