// The scene gallery through the game: the character screen's hearts and
// triangular layouts, the grid's scenes seen by the film flags of the system
// file with their description lines, the sample voice after the pointer has
// rested on a scene, and the replay of a clicked scene in the story screens,
// which comes back to the grid's page at the end of the scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "gallery_fixture.h"
#include "screens/select_scene.h"
#include "screens/select_scene_chara.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/scene_table_writer.h"
#include "support/script_assembler.h"
#include "support/system_file_writer.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"

namespace {

using namespace testsupport;
using namespace screenstest;
using Keys = std::vector<std::pair<std::string, std::string>>;

uint32_t HeartColour(int cell) { return 0x30C000u + uint32_t(cell) * 0x10u; }
uint32_t SceneColour(int k) { return 0x500000u + uint32_t(k) * 0x0101u; }

uint32_t Hearts(int x, int, uint32_t) { return HeartColour(x / 16); }

// The product's game, with the voices its gallery asks to play written down
// before they play.
class VoiceGame : public CGame {
 public:
  using CGame::CGame;
  int PlayVoiceFile(const char* name) override {
    voices.push_back(name ? name : "");
    return CGame::PlayVoiceFile(name);
  }
  std::vector<std::string> voices;
};

// Scene k of the story script starts at label k: it sets a variable to k,
// shows a message, then ends.
constexpr int kScript = 1;
constexpr int32_t kSceneVariable = 300;

class SceneGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/project.xtx", "sys\r\nscenes\r\n");
    Keys grid = {{"selectPercent", "100"}, {"totalPercentPrintFlag", "0"}};
    grid.insert(grid.end(), kGalleryControls.begin(), kGalleryControls.end());
    h.Folder().Write("init/SelectScene.xtx", XtxFromPairs(grid));
    WritePicture(h.Folder(), "dwq/sys/ta_heart.dwq", 64, 16, Hearts);
    WriteGalleryPictures(h.Folder(), {"scenem_bg", "scene_bg"}, {"ta_backButton", "ta_upButton", "ta_downButton"});
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }

  // Characters of scenes (each scene a part at its own label of the story
  // script, marked when asked), the seen ones by their film flags, and an
  // entry per scene in the voice table: its thumbnail s<k>, voice v<k> and
  // lines.
  struct Scene {
    bool marked = false, seen = false;
  };
  void Start(const std::vector<std::vector<Scene>>& charas, const std::string& voiceTable = "") {
    std::vector<SceneGroup> groups;
    SystemFileWriter writer;
    const int32_t columns = file.GetFlagDimensions().filmColumns;
    int label = 0;
    std::string voices = voiceTable;
    ScriptAssembler a;
    for (size_t c = 0; c < charas.size(); ++c) {
      SceneGroup group;
      if (voiceTable.empty()) voices += "[chara" + std::to_string(c) + "]\r\n";
      for (const Scene& s : charas[c]) {
        group.push_back({s.marked ? -kScript : kScript, {label + 1}});
        if (s.seen) writer.FlagBit(SystemFileWriter::kFilmFlag, kScript * columns + label);
        if (voiceTable.empty()) voices += "@s" + std::to_string(label) + ",!\r\n";
        WritePicture(h.Folder(), "dwq/sys/sc/s" + std::to_string(label) + ".dwq", 133, 100, Solid,
                     SceneColour(label));
        a.Bind(a.NewLabel());
        a.Expression(sx::Set(sx::Var(kSceneVariable), sx::Num(label)));
        a.Message("\x82\xA0", label + 1);
        a.EndReplayedScene();
        ++label;
      }
      groups.push_back(group);
    }
    h.Folder().Write("spt/scene.dat", SceneTableBytes(groups));
    h.Folder().Write("spt/scenes.spt", a.Build());
    h.Folder().Write("kel/sceneVoice.xtx", voices);
    ASSERT_EQ(file.LoadImage(writer.Bytes(), 0), 1);
    game = &h.Start<VoiceGame>({.systemFile = &file});
    game->SetMouseSystemQuery(&mouse);
  }
  void Open(int32_t m) {
    game->SetNextMode(m);
    game->ChangeMode();
    Frame();
  }
  void Frame(int x = 790, int y = 10) {
    mouse.MoveTo(x, y);
    h.RunFrames(1);
  }
  void Frames(int n, int x = 790, int y = 10) {
    for (int i = 0; i < n; ++i) Frame(x, y);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
  }
  bool ReachMode(int32_t m) {
    for (int i = 0; i < 40 && game->GetCurrentMode() != m; ++i) Frame();
    return game->GetCurrentMode() == m;
  }
  CSelectScene* Grid() { return dynamic_cast<CSelectScene*>(game->GetModeClass(mode::kSelectScene)); }
  CSelectSceneChara* Charas() {
    return dynamic_cast<CSelectSceneChara*>(game->GetModeClass(mode::kSelectSceneChara));
  }

  GameHarness h;
  FakeSystemMouse mouse;
  CSystemFile file;
  VoiceGame* game = nullptr;
};

// The heart of each character from its marked and seen scenes: two marked
// of which one is seen, none marked with all seen, none marked with some
// seen, one marked not seen, two marked both seen.
TEST_F(SceneGallery, EachCharacterShowsTheHeartOfItsMarkedScenes) {
  h.Folder().Write("init/SelectSceneChara.xtx",
                   XtxFromPairs({{"heartPrintFlag", "1"}, {"heartPrintX", "4"}, {"heartPrintY", "4"},
                                 {"sizeX", "100"}, {"sizeY", "40"}, {"numberX", "1"}, {"baseX", "100"},
                                 {"baseY", "100"}, {"baseNextY", "50"}, {"charaPercentPrintFlag", "0"},
                                 {"totalPercentPrintFlag", "0"}, {"cursorMode", "0"}}));
  const Scene m{true, false}, ms{true, true}, u{false, false}, us{false, true};
  Start({{ms, m, u}, {us, us}, {us, u}, {m, u}, {ms, ms}});
  Open(mode::kSelectSceneChara);
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectSceneChara);
  struct Case {
    int32_t heart, cell;
  };
  const Case cases[] = {{CSelectSceneChara::kSomeSeen, 1},
                        {CSelectSceneChara::kNoMarks, 2},
                        {CSelectSceneChara::kNoMarks, -1},
                        {CSelectSceneChara::kNoneSeen, 0},
                        {CSelectSceneChara::kAllSeen, 3}};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Charas()->GetHeart(n), cases[n].heart);
    EXPECT_EQ(Charas()->HeartCell(n), cases[n].cell);
    const uint32_t p = h.Pixel(100 + 4 + 8, 100 + n * 50 + 4 + 8) & 0xFFFFFF;
    if (cases[n].cell < 0)
      EXPECT_EQ(p, Shade(112, 112 + n * 50, 0));
    else
      EXPECT_EQ(p, HeartColour(cases[n].cell));
  }
}

// The triangle layouts: buttons take the triangle's cells row by row.
TEST_F(SceneGallery, ButtonsStandInATriangle) {
  struct Case {
    const char* type;
    int charas;
    std::vector<Point> cells;  // (column, row) of each button
  };
  const Case cases[] = {{"0", 5, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}}},
                        {"1", 6, {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    h.Folder().Write("init/SelectSceneChara.xtx",
                     XtxFromPairs({{"combineFlag", "1"}, {"combineType", c.type}, {"combineNumber", "3"},
                                   {"baseX", "10"}, {"baseY", "20"}, {"baseNextX", "130"}, {"baseNextY", "140"}}));
    Start(std::vector<std::vector<Scene>>(size_t(c.charas), {Scene{}}));
    for (int n = 0; n < c.charas; ++n) {
      const Point p = Charas()->GetButtonPosition(n);
      EXPECT_EQ(p.x, 10 + c.cells[size_t(n)].x * 130) << n;
      EXPECT_EQ(p.y, 20 + c.cells[size_t(n)].y * 140) << n;
    }
  }
}

// Seen scenes show their thumbnail and the lines of their entry (all tokens
// but the name, the voice and the last: five tokens give three lines).
// Resting on a seen scene for 16 frames plays its voice once; leaving
// earlier plays nothing; a scene without a voice plays nothing.
TEST_F(SceneGallery, SeenScenesShowTheirLinesAndPlayTheirVoiceAfterAPause) {
  Start({{{false, true}, {false, false}, {false, true}}},
        "[chara0]\r\n@s0,v000,ab,cd,#1\r\n@s1,v001,x\r\n@s2,!,ef,gh,ij\r\n");
  game->SetCurrentSceneChara(0);
  Open(mode::kSelectScene);
  CSelectScene* grid = Grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetCellState(0), CGalleryGridBase::kSeen);
  EXPECT_EQ(grid->GetCellState(1), CGalleryGridBase::kHidden);
  EXPECT_EQ(grid->GetCellState(3), CGalleryGridBase::kNoItem);
  // Which 16-pixel bands of a cell hold text (pixels of neither the thumbnail nor the background).
  auto textBands = [&](int cell) {
    const Point c = grid->GetCellPosition(cell);
    std::string bands;
    for (int k = 0; k < 4; ++k) {
      bool text = false;
      for (int y = c.y + 2 + 16 * k; y < c.y + 18 + 16 * k; ++y)
        for (int x = c.x; x < c.x + 60; ++x) text |= (h.Pixel(x, y) & 0xFFFFFF) > 0xC0C0C0;
      bands += text ? 'T' : '.';
    }
    return bands;
  };
  EXPECT_EQ(textBands(0), "TT..");  // "ab", "cd" and the flags token
  EXPECT_EQ(textBands(2), "TTT.");
  EXPECT_EQ(textBands(1), "....");
  const Point c0 = grid->GetCellPosition(0), c2 = grid->GetCellPosition(2);
  EXPECT_EQ(h.Pixel(c0.x + 100, c0.y + 80) & 0xFFFFFF, SceneColour(0));

  Frames(5);  // the piano mute of a new page runs out
  Frames(10, c0.x + 100, c0.y + 50);
  Frame();
  EXPECT_TRUE(game->voices.empty());
  Frame(c0.x + 100, c0.y + 50);
  Frames(15, c0.x + 100, c0.y + 50);
  EXPECT_TRUE(game->voices.empty());
  Frame(c0.x + 100, c0.y + 50);
  EXPECT_EQ(game->voices, std::vector<std::string>{"v000"});
  Frames(30, c0.x + 100, c0.y + 50);
  EXPECT_EQ(game->voices.size(), 1u);
  Frames(30, c2.x + 100, c2.y + 50);
  EXPECT_EQ(game->voices.size(), 1u);
}

// A click on a seen scene on the second page replays it in the story
// screens with the entry's layers; at the end of the scene the grid comes
// back on the same page.
TEST_F(SceneGallery, AClickedSceneReplaysAndTheGridComesBackOnItsPage) {
  std::vector<Scene> scenes(14);
  scenes[13].seen = true;
  std::string voices = "[chara0]\r\n";
  for (int k = 0; k < 14; ++k) voices += "@s" + std::to_string(k) + ",!,t" + (k == 13 ? ",#0,#2" : "") + "\r\n";
  Start({scenes}, voices);
  game->SetCurrentSceneChara(0);
  game->SetReturnModeOf(mode::kSelectScene, mode::kOmake);
  Open(mode::kSelectScene);
  CSelectScene* grid = Grid();
  EXPECT_EQ(grid->GetPageCount(), 2);
  Click(650, 550);
  Frames(3);
  ASSERT_EQ(grid->GetPage(), 1);
  ASSERT_EQ(grid->GetCellState(1), CGalleryGridBase::kSeen);
  const Point c1 = grid->GetCellPosition(1);
  Click(c1.x + 60, c1.y + 60);
  EXPECT_EQ(grid->GetClicked(), 1);
  ASSERT_TRUE(ReachMode(mode::kPrintMessage));
  EXPECT_EQ(game->IsSceneReplayMode(), 1);
  EXPECT_EQ(game->GetVariable(kSceneVariable), 13);
  EXPECT_EQ(game->GetLayerVisibility(), 5u);
  EXPECT_EQ(game->GetScriptLevel(), 1);
  // Through the scene's message to its end.
  for (int i = 0; i < 10 && game->GetCurrentMode() == mode::kPrintMessage; ++i) {
    Click(400, 300);
    Frames(5);
  }
  ASSERT_TRUE(ReachMode(mode::kSelectScene));
  EXPECT_EQ(grid->GetPage(), 1);
  EXPECT_EQ(game->GetLayerVisibility(), 0u);
  EXPECT_TRUE(h.BoxLines().empty());
}

}  // namespace
