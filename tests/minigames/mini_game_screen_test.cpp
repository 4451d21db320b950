// The minigame screen through the game: the script command that starts a
// game and the story that goes on when the screen is left, the two pictures
// picked among the seen CGs, the check areas other screens ask about, the
// description pages before the game, the bouncing congratulation picture and
// the games the section adds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "host/window_messages.h"
#include "minigames/mini_game.h"
#include "minigames/mini_game_manager.h"
#include "minigames/rotate_lines_game.h"
#include "minigames/tile_swap_game.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "sysdata/system_file.h"
#include "ui/mouse_state.h"

namespace {

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Script variables named in spt\var.fxf beside the special ones.
constexpr int32_t kWon = 300, kFlags = 301, kOpen = 302, kBranch = 310;

std::string VariableTable() {
  std::string text = testsupport::SpecialVariableTable();
  for (size_t n = testsupport::SpecialVariableNames().size(); n < size_t(kWon); ++n)
    text += "spare" + std::to_string(n) + "\r\n";
  return text + "won\r\nflags\r\nopen\r\n";
}

// Two games: tile swap (type 1) and rotate lines (type 4); the exit button in the bottom right corner.
Pairs Section(Pairs more = {}) {
  Pairs keys = {{"addMiniGame", "2"},   {"miniGame1", "2"},     {"miniGame2", "5"},
                {"exitPrintX", "760"},  {"exitPrintY", "560"},  {"exitSizeX", "40"},
                {"exitSizeY", "40"},    {"exitFilename", "exit"},    {"exitPrintMode", "0"},
                {"miniGameclickSound", "3"}, {"miniGameclearSound", "6"}};
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

void WritePicture(const GameHarness& h, const std::string& path, uint32_t colour, int w = 800, int hgt = 600) {
  testsupport::DwqPicture p;
  p.width = w;
  p.height = hgt;
  p.pixels.assign(size_t(w) * size_t(hgt), colour);
  const_cast<GameHarness&>(h).Folder().Write(path, testsupport::WriteDwq(p));
}

class MiniGameScreen : public ::testing::Test {
 protected:
  // The game with that section, CG list 1 of these names (those given seen)
  // and a story that starts game `n` by the user command, then shows a line.
  void Start(Pairs section, std::string cgNames = "", std::vector<int32_t> seen = {}, int32_t n = 2) {
    testsupport::WriteMinimalGameFiles(h.Folder(), {{"minigameIsDefault", "1"}});
    WritePicture(h, "dwq/sys/exit.dwq", 0x00808080, 160, 40);
    h.Folder().Write("spt/command.xtx", testsupport::XtxFromPairs({{"chartmap", "0"}, {"minigame", "1"}}));
    h.Folder().Write("init/miniGame.xtx", testsupport::XtxFromPairs(section));
    h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(VariableTable()));
    if (!cgNames.empty()) h.Folder().Write("spt/cglist01.xtx", cgNames);
    // The story goes on by the result: variable "won" chooses the branch.
    ScriptAssembler a;
    a.UserCommand(1, {Num(n)});
    a.If(Var(kWon) == Num(1));
    a.Block([&] { a.Expression(Set(Var(kBranch), Num(1))); });
    a.Else();
    a.Block([&] { a.Expression(Set(Var(kBranch), Num(2))); });
    a.Message("after", 9);
    h.Folder().Write("spt/sys.spt", a.Build());
    testsupport::GameStart start;
    start.systemFile = &file;
    game = &h.Start(start);
    if (!cgNames.empty()) game->LoadCGLists(1);
    for (int32_t k : seen) file.SetCGFlag(0, k);
    game->SetMouseSystemQuery(&mouse);
    screen = dynamic_cast<CMiniGame*>(game->GetModeClass(mode::kMiniGame));
    ASSERT_NE(screen, nullptr);
  }
  void Play() {
    game->NewGame(0, 0, -1, 0);
    h.RunFrames(2, 40);
    ASSERT_EQ(game->GetCurrentMode(), mode::kMiniGame);
  }
  void TearDown() override {
    base::ScriptRandom({});
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1, 40);
  }
  CMiniGameManager& Manager() { return *screen->GetManager(); }

  GameHarness h;
  CSystemFile file;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
  CMiniGame* screen = nullptr;
};

TEST_F(MiniGameScreen, AScriptStartsAGameAndGoesOnByItsResult) {
  Start(Section({{"miniGameCheckNumber", "2"}, {"setVarName2", "won"}}));
  Play();
  EXPECT_EQ(Manager().GetCurrent(), 1) << "the second game";
  auto* rotate = dynamic_cast<CRotateLinesGame*>(Manager().GetGame(1));
  ASSERT_NE(rotate, nullptr);
  EXPECT_FALSE(rotate->IsSolved());
  // One turn of row 1 from home; the click on (3, 1) turns it back.
  std::array<int32_t, 16> board;
  for (int32_t i = 0; i < 16; ++i) board[size_t(i)] = i;
  rotate->SetBoard(board);
  rotate->Rotate(4);
  Click(790, 160);
  EXPECT_EQ(Manager().IsCleared(), 1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kMiniGame) << "the cleared game stays until the exit";
  EXPECT_EQ(game->GetVariable(kWon), 1) << "the first cleared frame";
  Click(770, 570);
  h.RunFrames(8, 40);  // the button's click animation, then the story's next line
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage) << "the story goes on";
  EXPECT_EQ(game->GetVariable(kBranch), 1);
}

TEST_F(MiniGameScreen, LeavingUnclearedTakesTheOtherBranch) {
  Start(Section({{"miniGameCheckNumber", "2"}, {"setVarName2", "won"}}));
  Play();
  Click(770, 570);
  h.RunFrames(8, 40);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(game->GetVariable(kWon), 0);
  EXPECT_EQ(game->GetVariable(kBranch), 2);
}

TEST_F(MiniGameScreen, TheClearActionRunsOncePerVisitByItsType) {
  struct Case {
    const char* type;
    int32_t before, after;
  };
  // Game 2 has the index 1: type 3 ORs in bit 1.
  const Case cases[] = {{"1", 4, 1}, {"2", 4, 5}, {"3", 4, 6}, {"3", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.before));
    h.Stop();
    game = nullptr;
    Start(Section({{"miniGameCheckNumber", "2"}, {"setVarName2", "flags"}, {"setVarType2", c.type}}));
    Play();  // a new game clears the story's variables: set it after
    game->SetVariable(kFlags, c.before);
    auto* rotate = dynamic_cast<CRotateLinesGame*>(Manager().GetGame(1));
    std::array<int32_t, 16> board;
    for (int32_t i = 0; i < 16; ++i) board[size_t(i)] = i;
    rotate->SetBoard(board);
    rotate->Rotate(4);
    Click(790, 160);
    h.RunFrames(5, 40);
    EXPECT_EQ(game->GetVariable(kFlags), c.after);
  }
}

TEST_F(MiniGameScreen, TheCardSheetIsTakenWhenTheScreenIsFirstEnteredAndJudgedByItsWidth) {
  struct Case {
    int width;  // cells of 10 x 10
    int32_t narrow;
  };
  const Case cases[] = {{120, 1}, {130, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    h.Stop();
    game = nullptr;
    WritePicture(h, "dwq/sys/cards.dwq", 0x00203040, c.width, 50);
    Start(Section({{"trumpPicFileName", "cards"}, {"trumpPicSizeX", "10"}, {"trumpPicSizeY", "10"}}));
    EXPECT_EQ(Manager().GetKindPicture(CMiniGameManager::kTrump), nullptr) << "not with the game";
    Play();
    const CPicture* sheet = Manager().GetKindPicture(CMiniGameManager::kTrump);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetWidth(), c.width);
    EXPECT_EQ(sheet->GetPixels()[0], 0x00203040u);
    EXPECT_EQ(Manager().IsNarrowCardSheet(), c.narrow);
    EXPECT_EQ(Manager().GetKindCellSize(CMiniGameManager::kTrump).width, 10);
  }
}

TEST_F(MiniGameScreen, AnAreaWhoseVariableIsZeroDoesNotAnswer) {
  Start(Section({{"miniGameCheckNumber", "1"}, {"miniGameCheckMode1", "printmessage"}, {"checkVarName1", "open"}}));
  game->GetMouseState()->SetPosition(5, 5);
  EXPECT_EQ(screen->HitCheckArea(mode::kPrintMessage), -1);
  game->SetVariable(kOpen, 1);
  EXPECT_EQ(screen->HitCheckArea(mode::kPrintMessage), 0);
  EXPECT_EQ(screen->HitCheckArea(mode::kTitle), -1);
}

TEST_F(MiniGameScreen, TheGameNumberComesFromTheCommand) {
  Start(Section(), "", {}, 1);
  Play();
  EXPECT_EQ(Manager().GetCurrent(), 0);
  EXPECT_NE(dynamic_cast<CTileSwapGame*>(Manager().GetGame(0)), nullptr);
}

TEST_F(MiniGameScreen, PicturesComeFromTwoDifferentSeenCGs) {
  WritePicture(h, "dwq/ev/ev_a.dwq", 0x00112233);
  WritePicture(h, "dwq/bg/BG_e.dwq", 0x00445566);
  // Seen: all; "@ev_b" is a variant and "ta_c", "TA_d" are character pictures.
  Start(Section(), "ev_a @ev_b ta_c TA_d BG_e ev_f", {0, 1, 2, 3, 4});
  base::ScriptRandom({5, 5});
  Play();
  EXPECT_EQ(screen->GetCandidates(), (std::vector<int32_t>{0, 4}));
  // 5 mod 2 picks BG_e; the same again moves on to ev_a.
  EXPECT_EQ(screen->GetPickedName(0), "BG_e");
  EXPECT_EQ(screen->GetPickedName(1), "ev_a");
  EXPECT_EQ(game->GetBufferPicture(0)->GetPixels()[0], 0x00445566u);
  EXPECT_EQ(game->GetBufferPicture(1)->GetPixels()[0], 0x00112233u);
}

TEST_F(MiniGameScreen, VariantsCountWithTheirFlag) {
  Start(Section({{"sabunOkFlag", "1"}}), "ev_a @ev_b ta_c", {0, 1, 2});
  Play();
  EXPECT_EQ(screen->GetCandidates(), (std::vector<int32_t>{0, 1}));
}

TEST_F(MiniGameScreen, WithOneSeenCGTheSecondPictureIsTheFill) {
  WritePicture(h, "dwq/ev/ev_a.dwq", 0x00112233);
  Start(Section(), "ev_a ev_b", {0});
  Play();
  EXPECT_EQ(screen->GetPickedName(0), "ev_a");
  EXPECT_EQ(game->GetBufferPicture(0)->GetPixels()[0], 0x00112233u);
  const CPicture* fill = game->GetBufferPicture(1);
  EXPECT_EQ(fill->GetWidth(), 800);
  EXPECT_EQ(fill->GetPixels()[800 * 600 - 1] & 0xFFFFFF, 0x00004080u);
}

TEST_F(MiniGameScreen, WithoutSeenCGsNoRandomValueIsDrawn) {
  Start(Section(), "ev_a", {});
  // Thirteen turns of row 1 for the rotate game, if the picks take none of them.
  base::ScriptRandom(std::vector<int>(13, 4));
  game->NewGame(0, 0, -1, 0);
  h.RunFrames(1, 40);
  ASSERT_EQ(game->GetCurrentMode(), mode::kMiniGame);
  EXPECT_TRUE(screen->GetCandidates().empty());
  EXPECT_EQ(screen->GetPickedName(0), "");
  auto* rotate = dynamic_cast<CRotateLinesGame*>(Manager().GetGame(1));
  const std::array<int32_t, 16> oneTurn = {0, 1, 2, 3, 7, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(rotate->GetBoard(), oneTurn);
  EXPECT_EQ(game->GetBufferPicture(1)->GetPixels()[0] & 0xFFFFFF, 0x00004080u);
}

TEST_F(MiniGameScreen, CheckAreasFollowThePreviousArea) {
  Start(Section({{"miniGameCheckNumber", "3"},
                 {"miniGameCheckMode1", "printmessage"},
                 {"miniGameCheckX1", "100"},
                 {"miniGameCheckY1", "50"},
                 {"miniGameCheckSizeX1", "20"},
                 {"miniGameCheckSizeY1", "10"},
                 {"miniGameCheckMode3", "title"}}));
  struct Case {
    int x, y;
    int32_t mode, area;
  };
  const Case cases[] = {
      {100, 50, 10, 0}, {119, 59, 10, 0}, {120, 50, 10, 1},  // the second follows at x + width
      {139, 59, 10, 1}, {140, 50, 10, -1}, {99, 50, 10, -1}, {100, 60, 10, -1},
      {140, 50, 4, 2},  {150, 55, 4, 2},   {120, 50, 4, -1},  // the third on the title
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    game->GetMouseState()->SetPosition(c.x, c.y);
    EXPECT_EQ(screen->HitCheckArea(c.mode), c.area);
  }
}

TEST_F(MiniGameScreen, DescriptionPagesComeFirst) {
  WritePicture(h, "dwq/sys/page1.dwq", 0x00010101);
  WritePicture(h, "dwq/sys/page2.dwq", 0x00020202);
  Start(Section({{"miniGameCheckNumber", "2"},
                 {"miniGameDescNumber2", "2"},
                 {"miniGameDescFileName2_1", "page1"},
                 {"miniGameDescFileName2_2", "page2"}}));
  Play();
  EXPECT_EQ(screen->GetDescCount(), 2);
  EXPECT_EQ(h.Pixel(400, 300), 0x00010101u);
  auto* rotate = dynamic_cast<CRotateLinesGame*>(Manager().GetGame(1));
  const auto board = rotate->GetBoard();
  Click(10, 160);  // turns the page, not the row
  EXPECT_EQ(screen->GetDescPage(), 1);
  EXPECT_EQ(rotate->GetBoard(), board);
  EXPECT_EQ(h.Pixel(400, 300), 0x00020202u);
  Click(10, 160);
  EXPECT_EQ(screen->GetDescPage(), 2);
  Click(10, 160);
  EXPECT_NE(rotate->GetBoard(), board) << "now the game takes the click";
}

TEST_F(MiniGameScreen, TypesOutsideTheTableAddNothing) {
  Start(Pairs{{"addMiniGame", "4"}, {"miniGame1", "8"}, {"miniGame2", "9"}, {"miniGame3", "0"}, {"miniGame4", "1"}});
  EXPECT_EQ(Manager().GetCount(), 2);
}

TEST_F(MiniGameScreen, TheCongratulationBouncesOffTheFloorAndTheWall) {
  Start(Section());
  Play();
  // The blank picture of 128 x 32 from (400, 300) with speed (4, 0): gravity
  // 2 a frame reaches the floor (568) on frame 16 at speed 32.
  base::ScriptRandom({10});
  for (int i = 0; i < 16; ++i) screen->StepBounce();
  EXPECT_EQ(screen->GetBounceX(), 464);
  EXPECT_EQ(screen->GetBounceY(), 568);
  EXPECT_EQ(screen->GetBounceVY(), -(80 * 32 / 100));
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  // On to the right wall at x 672, through more floor bounces (80 percent,
  // and 10 mod 50 + 20 once one is below 10): the speed back is 10 mod 10 + 3.
  base::ScriptRandom(std::vector<int>(40, 10));
  while (screen->GetBounceVX() > 0) screen->StepBounce();
  EXPECT_EQ(screen->GetBounceX(), 672);
  EXPECT_EQ(screen->GetBounceVX(), -3);
}

}  // namespace
