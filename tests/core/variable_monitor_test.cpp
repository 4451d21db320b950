// The variable monitor of the debug mode: its cursor and page moves, the
// panel's steps, the panel and rows drawn into the frame only in the debug
// mode (and gone from the screen buffer after the presentation), and its keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "base/encoding.h"
#include "core/variable_monitor.h"
#include "graphics/screen_buffer.h"
#include "host/glyph_rasterizer.h"
#include "product/game.h"
#include "support/game_harness.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;

namespace {

constexpr uint32_t kPanelColour = 0x40C080;

// A game that keeps the screen buffer as it was presented.
class PresentingGame : public CGame {
 public:
  using CGame::CGame;
  std::vector<uint32_t> presented, atScript;
  void BltToScreen() override {
    presented.assign(GetScreenPixels(), GetScreenPixels() + GetScreenWidth() * GetScreenHeight());
  }
  // What the script step of the frame would capture.
  int32_t RunScript(int32_t start) override {
    atScript.assign(GetScreenPixels(), GetScreenPixels() + GetScreenWidth() * GetScreenHeight());
    return CGame::RunScript(start);
  }
};

// The pixels of a rectangle of a 800-wide screen, with how often each occurs.
std::map<uint32_t, int> Colours(const uint32_t* screen, int x, int y, int w, int h) {
  std::map<uint32_t, int> count;
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c) ++count[screen[r * 800 + c] & 0xFFFFFF];
  return count;
}

struct MonitorTest : ::testing::Test {
  GameHarness h;
  PresentingGame* game = nullptr;
  void Start(bool debug) {
    WriteMinimalGameFiles(h.Folder());
    if (debug) h.Folder().Write("debug528.txt", "");
    game = &h.Start<PresentingGame>();
  }
  void Key(int key) { game->WindowProc(nullptr, host::WM_KEYDOWN, host::WPARAM(key), 0); }
  void KeyUp(int key) { game->WindowProc(nullptr, host::WM_KEYUP, host::WPARAM(key), 0); }
};

}  // namespace

TEST(VariableMonitorTest, CursorAndPageMovesWrap) {
  struct Case {
    int32_t from, delta, withinPage, page;
    int32_t to;
  } cases[] = {
      {300, -1, 1, 0, 319}, {319, 1, 1, 0, 300}, {305, 3, 1, 0, 308}, {999, 1, 0, 0, 0},
      {0, -1, 0, 0, 999},   {10, -1, 0, 1, 990}, {990, 1, 0, 1, 10},  {300, 45, 1, 0, 305},
  };
  for (const Case& c : cases) {
    CVariableMonitor m(nullptr, nullptr);
    m.MoveCursor(c.from, 0);
    if (c.page)
      m.MovePage(c.delta);
    else
      m.MoveCursor(c.delta, c.withinPage);
    EXPECT_EQ(m.GetCursor(), c.to) << c.from << " " << c.delta;
  }
}

TEST(VariableMonitorTest, PanelStepsThroughItsStrengthsAndRowsReadAsNameAndValue) {
  CVariableMonitor m(nullptr, nullptr);
  std::vector<std::pair<int, int32_t>> steps;
  for (int i = 0; i < 7; ++i) {
    m.StepPanel();
    steps.emplace_back(m.IsPanelShown(), m.GetPanelPercent());
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int32_t>>{{1, 100}, {0, 0}, {1, 25}, {1, 50}, {1, 75}, {1, 100}, {0, 0}}));

  char text[64];
  CVariableMonitor::FormatRow("hp", -12, text, sizeof text);
  EXPECT_STREQ(text, "hp:\x81\x79-12\x81\x7A");
  CVariableMonitor::FormatRow(nullptr, 3, text, sizeof text);
  EXPECT_STREQ(text, ":\x81\x79" "3\x81\x7A");
  const std::pair<int32_t, uint32_t> colours[] = {{0, 0x909090}, {1, 0xFFFFFF}, {2, 0xFF8000}, {3, 0x0080FF}, {-1, 0x0080FF}};
  for (const auto& [value, colour] : colours) EXPECT_EQ(CVariableMonitor::ValueColour(value), colour) << value;
}

// The debug mode needs a debug file that can be opened for reading: a folder
// of that name is no such file.
TEST(DebugModeTest, TheDebugFileMustBeOneToRead) {
  for (bool folder : {false, true}) {
    GameHarness h;
    WriteMinimalGameFiles(h.Folder());
    if (folder)
      h.Folder().MakeFolder("debug528.txt");
    else
      h.Folder().Write("debug528.txt", "");
    CGame& game = h.Start();
    EXPECT_EQ(game.IsDebugMode(), folder ? 0 : 1) << folder;
    EXPECT_EQ(game.GetDebugMode(), folder ? 0 : 1) << folder;
  }
}

TEST_F(MonitorTest, OutsideTheDebugModeNothingIsDrawnAndTheKeysOnlyStepThePanel) {
  Start(false);
  Key(host::VK_ADD);  // the panel key works without the debug mode
  EXPECT_EQ(game->GetVariableMonitor()->IsPanelShown(), 1);
  Key(host::VK_NEXT);
  Key(host::VK_RIGHT);
  EXPECT_EQ(game->GetVariableMonitor()->GetCursor(), 300);
  EXPECT_EQ(game->GetVariable(300), 0);
  h.RunFrames(1);
  const auto shown = Colours(game->presented.data(), 360, 8, 432, 584);
  EXPECT_EQ(shown.count(kPanelColour), 0u);
  EXPECT_EQ(shown.count(0x909090), 0u);
}

TEST_F(MonitorTest, InTheDebugModeThePanelAndRowsArePresentedAndTheRowsLeaveTheBuffer) {
  Start(true);
  ASSERT_EQ(game->GetDebugMode(), 1);
  game->SetVariable(301, 2);
  game->SetVariable(302, 1);
  h.RunFrames(1);
  const std::vector<uint32_t> before = game->presented;
  Key(host::VK_ADD);  // the panel at 100 %
  game->SetScriptRunFlag(1);
  h.RunFrames(1);

  // From the script step on the buffer holds the panel alone.
  const std::map<uint32_t, int> panelAlone{{kPanelColour, 432 * 584}};
  ASSERT_FALSE(game->atScript.empty());
  EXPECT_EQ(Colours(game->atScript.data(), 360, 8, 432, 584), panelAlone);
  EXPECT_EQ(Colours(h.ScreenPixels(), 360, 8, 432, 584), panelAlone);
  // The panel was presented, and outside it the picture is the game's.
  const auto panel = Colours(game->presented.data(), 360, 8, 432, 584);
  EXPECT_GT(panel.at(kPanelColour), 432 * 584 / 2);
  EXPECT_EQ(Colours(game->presented.data(), 0, 0, 360, 600), Colours(before.data(), 0, 0, 360, 600));

  if (!host::GlyphFont::Open(enc::GothicFaceName(), 16, 8, 400)) GTEST_SKIP() << "no gothic face installed";
  // Row 0 (variable 300, value 0, marked) grey with its mark, row 1 orange,
  // row 2 white, each over its black shadow.
  const auto row0 = Colours(game->presented.data(), 365, 16, 427, 18);
  const auto mark = Colours(game->presented.data(), 365, 16, 15, 18);
  const auto row1 = Colours(game->presented.data(), 380, 36, 412, 18);
  const auto row2 = Colours(game->presented.data(), 380, 56, 412, 18);
  EXPECT_GT(row0.count(0x909090), 0u);
  EXPECT_GT(row0.count(0), 0u);
  EXPECT_GT(mark.count(0x909090), 0u);
  EXPECT_GT(row1.count(0xFF8000), 0u);
  EXPECT_EQ(row1.count(0x909090), 0u);
  EXPECT_GT(row2.count(0xFFFFFF), 0u);

  // The next page shows other rows: the presented panel area changes.
  Key(host::VK_NEXT);
  h.RunFrames(1);
  EXPECT_NE(Colours(game->presented.data(), 380, 36, 412, 18), row1);
}

TEST_F(MonitorTest, DebugKeysMoveTheCursorAndChangeTheVariableUnderIt) {
  Start(true);
  struct Case {
    std::vector<int> held;
    int key;
    int32_t cursor;  // after the key, from 300
    int32_t change;  // of the variable under the cursor
  } cases[] = {
      {{}, host::VK_NEXT, 320, 0},         {{}, host::VK_PRIOR, 280, 0},
      {{}, host::VK_INSERT, 280, 0},       {{}, host::VK_UP, 319, 0},
      {{}, host::VK_NUMPAD0 + 2, 301, 0},  {{}, host::VK_RIGHT, 300, 1},
      {{host::VK_SHIFT}, host::VK_RIGHT, 300, 10},
      {{host::VK_CONTROL}, host::VK_RIGHT, 300, 100},
      {{host::VK_SHIFT, host::VK_CONTROL}, host::VK_RIGHT, 300, 109},
      {{}, host::VK_NUMPAD0 + 4, 300, -1},
      {{host::VK_SHIFT, host::VK_CONTROL}, host::VK_LEFT, 300, -109},
  };
  for (const Case& c : cases) {
    CVariableMonitor* m = game->GetVariableMonitor();
    m->MoveCursor(300 - m->GetCursor(), 0);
    game->SetVariable(300, 5);
    for (int k : c.held) Key(k);
    Key(c.key);
    for (int k : c.held) KeyUp(k);
    EXPECT_EQ(m->GetCursor(), c.cursor) << c.key;
    EXPECT_EQ(game->GetVariable(300), 5 + c.change) << c.key;
  }
}
