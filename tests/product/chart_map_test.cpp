// The flow-chart map: its layout arithmetic as tables, then the screen in a
// real game, opened by the script's "chartmap" command and driven by the mouse.
#include "product/chart_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/encoding.h"
#include "core/mode_table.h"
#include "core/script_machine.h"
#include "graphics/picture.h"
#include "graphics/picture_preload.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/window_messages.h"
#include "product/chart_names.h"
#include "product/node_slot_file.h"
#include "support/player_input.h"
#include "ui/menu.h"
#include "ui/mouse_state.h"
#include "chart_game_fixture.h"

namespace {

using namespace chartgame;
using namespace chartmap;
using namespace testsupport::sx;

TEST(ChartMapLayout, ScrollAndMinimap) {
  EXPECT_EQ(MiniWindowHeight(1800), 60);
  EXPECT_EQ(MiniWindowHeight(3600), 30);
  struct Case {
    int32_t scroll, clamped, position;
  };
  for (const Case& c : {Case{-1000, -300, 0}, Case{-300, -300, 0}, Case{600, 600, 90}, Case{1500, 1500, 180},
                        Case{1600, 1500, 180}}) {
    SCOPED_TRACE(c.scroll);
    EXPECT_EQ(ClampScroll(c.scroll, 1800), c.clamped);
    EXPECT_EQ(MiniWindowPosition(c.clamped, 1800), c.position);
    EXPECT_EQ(ScrollOfMiniWindow(c.position, 1800), c.clamped);
  }
}

TEST(ChartMapLayout, ButtonCellsStartEachPageAtTheTop) {
  const Grid g = MakeGrid(200, 50);
  EXPECT_EQ(g.columns, 4);
  EXPECT_EQ(g.perPage, 48);
  struct Case {
    int32_t n, page, x, y;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{5, 0, 200, 50}, Case{47, 0, 600, 550}, Case{48, 1, 0, 0},
                        Case{101, 2, 200, 50}, Case{999, 20, 600, 450}}) {
    SCOPED_TRACE(c.n);
    const Cell cell = CellOf(c.n, g);
    EXPECT_EQ(cell.page, c.page);
    EXPECT_EQ(cell.x, c.x);
    EXPECT_EQ(cell.y, c.y);
  }
  EXPECT_EQ(PageCount(1047, 1, g), 1);
  EXPECT_EQ(PageCount(1048, 1, g), 2);
  EXPECT_EQ(PageCount(1000, 1, g), 1);
  // Sizes that would leave no column or row are held to the screen.
  const Grid wide = MakeGrid(0, 9999);
  EXPECT_EQ(wide.columns, 800);
  EXPECT_EQ(wide.perPage, 800);
  // Visible: the button reaches into the screen, or lies just above it.
  EXPECT_TRUE(IsVisible(-200, -100, g));
  EXPECT_FALSE(IsVisible(-201, 0, g));
  EXPECT_FALSE(IsVisible(0, -101, g));
  EXPECT_TRUE(IsVisible(799, 649, g));
  EXPECT_FALSE(IsVisible(800, 0, g));
  EXPECT_FALSE(IsVisible(0, 650, g));
}

TEST(ChartMapLayout, NodeLooksAndLinkKinds) {
  const Zooms z{125, 140, 120};
  struct Case {
    bool direct, seen, on, current, pointed;
    int32_t state, zoom;
  };
  const Case cases[] = {
      {true, false, true, false, false, 2, 125},  {true, true, true, false, true, 1, 140},
      {false, true, true, false, false, 0, 100},  {false, true, true, false, true, 1, 120},
      {false, true, false, false, true, 5, 100},  {false, false, true, false, true, -1, 100},
      {false, true, true, true, false, 3, 100},   {true, true, true, true, true, 4, 120},
  };
  for (const Case& c : cases) {
    const NodeLook look = LookOf(c.direct, c.seen, c.on, c.current, c.pointed, z);
    EXPECT_EQ(look.state, c.state);
    EXPECT_EQ(look.zoom, c.zoom);
  }
  EXPECT_EQ(LinkKind(true, true, false, false), 0);
  EXPECT_EQ(LinkKind(false, true, false, false), 1);
  EXPECT_EQ(LinkKind(false, false, false, true), 2);
  EXPECT_EQ(LinkKind(true, false, true, false), 3);
  EXPECT_EQ(LinkKind(false, false, true, true), 4);
  // The pulses run up and back over their period.
  EXPECT_EQ(PulseZoom(0, 40, 140), 100);
  EXPECT_EQ(PulseZoom(10, 40, 140), 120);
  EXPECT_EQ(PulseZoom(20, 40, 140), 140);
  EXPECT_EQ(PulseZoom(30, 40, 140), 120);
  EXPECT_EQ(PulseZoom(0, 1, 140), 100);  // a period of 1 never divides by zero
  const Colour c = PulseColour({100, 0, 200}, {200, 100, 0}, 5, 20);
  EXPECT_EQ(c.r, 150);
  EXPECT_EQ(c.g, 50);
  EXPECT_EQ(c.b, 100);
  EXPECT_EQ(PulseColour({100, 0, 200}, {200, 100, 0}, 15, 20).r, 150);
  EXPECT_EQ(PulsePercent(0, 30, 30, 90), 30);
  EXPECT_EQ(PulsePercent(15, 30, 30, 90), 90);
  EXPECT_EQ(PulsePercent(20, 30, 30, 90), 70);
  EXPECT_EQ(LabelList(false, 1), 1);
  EXPECT_EQ(LabelList(true, 1), 0);
  EXPECT_EQ(LabelList(false, 0), 0);
}

class ChartMapScreen : public ::testing::Test {
 protected:
  // The story: at 1001, 1004 seen, the map, then a message.
  void Start(const Keys& chartKeys = {}) {
    WriteChartGame(h.Folder(), chartKeys);
    testsupport::ScriptAssembler a;
    a.UserFunction(kGenzaichi, {Num(1001)});
    a.UserFunction(kMita, {Num(1004)});
    a.UserCommand(kChartMapCommand, {});
    a.Message("after the map", 1);
    h.Folder().Write("spt/sys.spt", a.Build());
    h.Folder().Write("spt/project.xtx", "sys\r\n");
    game = &h.Start();
    game->SetMouseSystemQuery(&mouse);
    game->NewGame(0, 0, -1, 0);
    for (int i = 0; i < 5 && game->GetCurrentMode() != mode::kChartMap; ++i) Frame();
    ASSERT_EQ(game->GetCurrentMode(), mode::kChartMap);
    map = game->GetChartMap();
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frame(int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(1, 50);
  }
  void Click(int x, int y, uint32_t down = host::WM_LBUTTONDOWN, uint32_t up = host::WM_LBUTTONUP) {
    mouse.MoveTo(x, y);
    game->WindowProc(nullptr, down, 0, host::MakeLParam(x, y));
    game->WindowProc(nullptr, up, 0, host::MakeLParam(x, y));
    h.RunFrames(1, 50);
  }
  void Wheel(int notches) {
    game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint32_t(notches * host::WHEEL_DELTA) << 16), 0);
    Frame();
  }
  int32_t Get(const char* name) { return game->GetVariable(Var(name)); }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
  CChartMap* map = nullptr;
};

TEST_F(ChartMapScreen, OpensAtTheCurrentNode) {
  Start();
  EXPECT_EQ(map->GetProgress().GetDisplayedChart(), 1);
  EXPECT_EQ(map->GetJumpSource(), 1001);
  EXPECT_EQ(map->GetScroll(), -300);  // node 1001 at y 0, held to the range
  EXPECT_EQ(map->GetMiniWindowHeight(), 60);
  EXPECT_EQ(map->GetMiniWindowPosition(), 0);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  // Pointing at a seen node shows its first labels; the pointer picks the node.
  Frame(110, 410);
  EXPECT_EQ(map->GetPointedNode(), 1004);
  EXPECT_EQ(map->GetLabelNode(), 1004);
  Frame(310, 410);
  EXPECT_EQ(map->GetPointedNode(), 1002);
  Frame(700, 200);
  EXPECT_EQ(map->GetPointedNode(), -1);
}

// The map draws on without a picture of its own that is missing or broken:
// the first such is said when the map opens, once a run, and not again when
// it shows a chart anew.
TEST_F(ChartMapScreen, AMissingOrBrokenPictureOfItsOwnIsSaidOnceWhenItOpens) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken" : "missing");
    if (game) {
      h.Stop();
      h.Boxes().boxes.clear();
      host::ForgetFaultsSaidForTesting();  // the next run
    }
    if (broken) h.Folder().Write("dwq/sys/ta_compmark.dwq", "not a picture");
    Start();
    // "sys\ta_compmarkが見つかりません" or "...が壊れています"
    const enc::BuiltInTexts& texts = enc::GetBuiltInTexts();
    const std::string said = std::string("ERROR: sys\\ta_compmark") + (broken ? texts.fileDamaged : texts.fileNotFound);
    EXPECT_EQ(h.BoxLines(), std::vector<std::string>{said});
    map->LoadChart();
    EXPECT_EQ(h.BoxLines().size(), 1u);
  }
}

// While the reader reads the message just before the command that opens the
// map, the map's pictures are read ahead (those that are there); the map
// takes them as it opens, and shows what it shows without them.
TEST(ChartMapLookAhead, ThePicturesAreReadAheadAtTheMessageBeforeTheCommand) {
  testsupport::GameHarness h;
  WriteChartGame(h.Folder());
  const char* const written[] = {"sys\\chart_back1_1", "sys\\chart_back1_2", "sys\\ta_chart_center1",
                                 "sys\\ta_chart_button1_1"};
  for (int i = 0; i < 4; ++i)
    h.Folder().Write(std::string("dwq/sys/") + (written[i] + 4) + ".dwq", testsupport::CodedPictureFile(i + 1, 64, 48));
  testsupport::ScriptAssembler a;
  a.UserFunction(kGenzaichi, {Num(1001)});
  a.Message("first", 1);
  a.Message("before the map", 2);
  a.UserCommand(kChartMapCommand, {});
  a.Message("after the map", 3);
  h.Folder().Write("spt/sys.spt", a.Build());
  h.Folder().Write("spt/project.xtx", "sys\r\n");
  CGame* game = &h.Start();
  game->NewGame(0, 0, -1, 0);
  bool lookedAheadEarly = false, lookedAhead = false;
  for (int i = 0; i < 400 && game->GetCurrentMode() != mode::kChartMap; ++i) {
    if (i % 20 == 19) {
      game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(400, 500));
      game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(400, 500));
    }
    h.RunFrames(1, 50);
    WaitForPicturePreloads();
    const std::vector<std::string> names = PreloadedPictureNames();
    if (game->GetCurrentMode() == mode::kChartMap) break;
    const bool beforeCommand = game->GetCurrentMachine()->NextUserCommand() == kChartMapCommand;
    if (!beforeCommand) lookedAheadEarly = lookedAheadEarly || !names.empty();
    if (beforeCommand) lookedAhead = names == std::vector<std::string>(std::begin(written), std::end(written));
  }
  ASSERT_EQ(game->GetCurrentMode(), mode::kChartMap);
  EXPECT_FALSE(lookedAheadEarly);
  EXPECT_TRUE(lookedAhead);
  EXPECT_TRUE(PreloadedPictureNames().empty());  // taken as the map opened
  for (int32_t layer : {0, 1, 4, 5}) {
    SCOPED_TRACE(layer);
    const CPicture* picture = game->GetBufferPicture(layer);
    CPicture usual;
    const std::string name = written[layer < 2 ? layer : layer - 2];
    ASSERT_EQ(usual.LoadDWQ(name.c_str()), 1);
    ASSERT_STREQ(picture->GetName(), name.c_str());
    ASSERT_EQ(picture->GetWidth(), usual.GetWidth());
    const size_t bytes = size_t(usual.GetWidth()) * size_t(usual.GetHeight()) * 4;
    EXPECT_EQ(std::memcmp(picture->GetPixels(), usual.GetPixels(), bytes), 0);
  }
}

TEST_F(ChartMapScreen, ALinkOfTheCurrentNodeIsTakenAtOnce) {
  Start();
  Click(510, 410);  // node 1003, the second link of 1001
  Frame();
  const CChartProgress& p = map->GetProgress();
  EXPECT_EQ(p.GetCurrentNode(), 1003);
  EXPECT_EQ(p.GetLastChoice(1001), 2);
  EXPECT_EQ(p.IsLinkTaken(1001, 1), 1);
  EXPECT_EQ(Get(kCurrentPlaceName), 1003);
  EXPECT_EQ(Get(kLastChosenName), 1003);
  EXPECT_EQ(Get(kSlotNumberName), 1003);
  EXPECT_EQ(Get(kSeenReserveName), 1003);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1003.dat"));
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
}

TEST_F(ChartMapScreen, ASeenNodeAsksFirstAndOkReturnsToIt) {
  Start();
  game->SetVariable(150, 7);
  // 1004's slot file, as the story left it there.
  map->GetProgress().SetCurrent(1004);
  map->GetProgress().WriteNodeSlotFile();
  map->GetProgress().SetCurrent(1001);
  game->SetVariable(150, 8);
  Click(110, 410);
  EXPECT_EQ(map->IsDialogOpen(), 1);
  EXPECT_EQ(map->GetChosenNode(), 1004);
  // Cancel closes the dialog and the map stays.
  Frame(236 + 160, 160 + 110);
  Click(236 + 160, 160 + 110);
  Frame();
  EXPECT_EQ(map->IsDialogOpen(), 0);
  EXPECT_EQ(game->GetCurrentMode(), mode::kChartMap);
  EXPECT_EQ(game->GetVariable(150), 8);
  Click(110, 410);
  ASSERT_EQ(map->IsDialogOpen(), 1);
  Frame(236 + 10, 160 + 110);
  Click(236 + 10, 160 + 110);
  Frame();
  EXPECT_EQ(map->GetProgress().GetCurrentNode(), 1004);
  EXPECT_EQ(game->GetVariable(150), 7);
  EXPECT_EQ(map->GetProgress().GetLastChoice(1001), 0);
}

// A link into another chart, chosen while that chart is shown, is taken at
// once, and the story goes back to what it stored there: the story passed
// 2001 (with variable 150 at 7), then 1002, whose link leads to 2001.
TEST(ChartMapScreenOfAnotherChart, ADirectLinkIntoItRestoresItsStoredGame) {
  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  WriteChartGame(h.Folder());
  testsupport::ScriptAssembler a;
  a.Expression(Set(Var(150), Num(7)));
  a.UserFunction(kGenzaichi, {Num(2001)});
  // Variables 200-299 are the player's: a return to 2001 keeps them.
  a.If(Var(200) == Num(1));
  a.Block([&] { a.Message("back at 2001", 3); });
  a.Expression(Set(Var(200), Num(1)));
  a.Expression(Set(Var(150), Num(8)));
  a.UserFunction(kGenzaichi, {Num(1002)});
  a.Expression(Set(Var(Var(kShownMapName)), Num(2)));
  a.UserCommand(kChartMapCommand, {});
  a.Message("after the map", 1);
  h.Folder().Write("spt/sys.spt", a.Build());
  h.Folder().Write("spt/project.xtx", "sys\r\n");
  CGame& game = h.Start();
  game.SetMouseSystemQuery(&mouse);
  game.NewGame(0, 0, -1, 0);
  for (int i = 0; i < 5 && game.GetCurrentMode() != mode::kChartMap; ++i) h.RunFrames(1, 50);
  ASSERT_EQ(game.GetCurrentMode(), mode::kChartMap);
  CChartMap* map = game.GetChartMap();
  const CChartProgress& p = map->GetProgress();
  ASSERT_EQ(p.GetDisplayedChart(), 2);
  ASSERT_EQ(p.GetCurrentNode(), 1002);
  ASSERT_EQ(game.GetVariable(150), 8);
  // 2001's button on the shown chart.
  const int x = 310, y = 100 - map->GetScroll() + 10;
  mouse.MoveTo(x, y);
  h.RunFrames(2, 50);
  ASSERT_EQ(map->GetPointedNode(), 2001);
  testsupport::SendClick(&game, mouse, x, y);
  h.RunFrames(1, 50);
  EXPECT_EQ(map->IsDialogOpen(), 0) << "a direct link needs no question";
  h.RunFrames(5, 50);
  EXPECT_EQ(p.GetCurrentNode(), 2001);
  EXPECT_EQ(game.GetVariable(Var(kCurrentPlaceName)), 2001);
  EXPECT_EQ(game.GetVariable(150), 7) << "2001's stored game was not restored";
  // The story goes on from 2001: its line of the return is on the screen.
  EXPECT_EQ(game.GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(game.GetCurrentMessage() & 0xFFFF, 3);
  game.SetMouseSystemQuery(nullptr);
}

TEST_F(ChartMapScreen, WithoutTheWarningASeenNodeIsTakenAtOnce) {
  Start({{"warningPrintFlag", "0"}});
  Click(110, 410);
  Frame();
  EXPECT_EQ(map->IsDialogOpen(), 0);
  EXPECT_EQ(map->GetProgress().GetCurrentNode(), 1004);
}

TEST_F(ChartMapScreen, NodesNotSeenNorLinkedDoNothing) {
  Start({{"allClickOk", "0"}});
  Click(110, 410);  // 1004 is seen, but only links may be chosen
  Frame();
  EXPECT_EQ(game->GetCurrentMode(), mode::kChartMap);
  EXPECT_EQ(map->GetPointedNode(), -1);
}

TEST_F(ChartMapScreen, TheWheelScrollsByStepsWithinTheRange) {
  Start({{"scrollSpeed", "700"}});
  Wheel(-1);
  EXPECT_EQ(map->GetScroll(), 400);
  Wheel(-1);
  Wheel(-1);
  EXPECT_EQ(map->GetScroll(), 1500);
  EXPECT_EQ(map->GetMiniWindowPosition(), 180);
  Wheel(1);
  EXPECT_EQ(map->GetScroll(), 800);
  Wheel(1);
  Wheel(1);
  EXPECT_EQ(map->GetScroll(), -300);
}

TEST_F(ChartMapScreen, ARightDragMovesANodeWithinItsLimits) {
  Start();
  mouse.MoveTo(310, 410);
  mouse.held.insert(host::VK_RBUTTON);
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, host::MK_RBUTTON, host::MakeLParam(310, 410));
  h.RunFrames(1, 50);
  Frame(900, 410);
  Frame(-400, 300);
  const CChartGraph* chart = map->GetProgress().GetGraph(1);
  EXPECT_EQ(chart->GetPosition(1002).x, 150);
  EXPECT_EQ(chart->GetPosition(1002).y, 0);
  Frame(2000, 4000);
  EXPECT_EQ(chart->GetPosition(1002).x, 700);
  EXPECT_EQ(chart->GetPosition(1002).y, 1800 + 290);
  mouse.held.clear();
  game->WindowProc(nullptr, host::WM_RBUTTONUP, 0, host::MakeLParam(2000, 2000));
  Frame(100, 100);
  EXPECT_EQ(chart->GetPosition(1002).x, 700);
}

TEST_F(ChartMapScreen, TheMapButtonsFollowTheBasicChartsAndTheOpenVariables) {
  WriteChartGame(h.Folder(), {{"basicChartNumber", "3"}});
  game = &h.Start();
  map = game->GetChartMap();
  game->SetVariable(Var(kMapOnNames[1]), 1);
  map->Init();
  CMenu* buttons = map->GetMapButtons();
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons->GetEntry(i)->IsActive() != 0, i < 3);
  }
  EXPECT_NE(buttons->GetEntry(1)->GetButton(0)->IsEnabled(), 0);
  EXPECT_EQ(buttons->GetEntry(0)->GetButton(0)->IsEnabled(), 0);
  game->SetVariable(Var(kMapOpen9Name), 1);
  map->Init();
  EXPECT_NE(buttons->GetEntry(8)->IsActive(), 0);
}

TEST_F(ChartMapScreen, InitHoldsBadVariablesToACharts) {
  WriteChartGame(h.Folder());
  game = &h.Start();
  map = game->GetChartMap();
  for (int32_t shown : {0, -1, 10, 99999}) {
    game->SetVariable(Var(kShownMapName), shown);
    game->SetVariable(Var(kCurrentPlaceName), shown);
    map->Init();
    map->Print();
    EXPECT_EQ(map->GetProgress().GetDisplayedChart(), 1);
    EXPECT_EQ(map->GetProgress().GetCurrentNode(), 1001);
  }
}

}  // namespace

namespace {

TEST_F(ChartMapScreen, TheEditModeDragsNodesAndWritesTheChart) {
  Start({{"editMode", "2"}});
  // Every chart was backed up when the map was made.
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(h.Folder().Root() + "/chart/bak")) {
    EXPECT_EQ(entry.path().extension(), ".bak");
    ++backups;
  }
  EXPECT_EQ(backups, 9);
  // A left drag moves a node with no limits.
  mouse.MoveTo(110, 410);
  mouse.held.insert(host::VK_LBUTTON);
  game->WindowProc(nullptr, host::WM_LBUTTONDOWN, host::MK_LBUTTON, host::MakeLParam(110, 410));
  h.RunFrames(1, 50);
  Frame(-90, 390);
  mouse.held.clear();
  game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(-90, 390));
  Frame(-90, 390);
  const CChartGraph* chart = map->GetProgress().GetGraph(1);
  EXPECT_EQ(chart->GetPosition(1004).x, -100);
  EXPECT_EQ(chart->GetPosition(1004).y, 80);
  // A chart that cannot be written is said so in a box, and the save
  // message (at 350, 300) does not come up.
  const auto saveMessageArea = [&] {
    std::vector<uint32_t> area;
    for (int y = 300; y < 320; ++y)
      for (int x = 350; x < 470; ++x) area.push_back(h.Pixel(x, y));
    return area;
  };
  const std::vector<uint8_t> before = h.Folder().Read("chart/chart1.xtx");
  const std::vector<uint32_t> withoutMessage = saveMessageArea();
  const size_t boxes = h.BoxLines().size();  // the map's own pictures are not there
  host::SetWriteFaultForTesting(0);
  Click(700, 300, host::WM_MBUTTONDOWN, host::WM_MBUTTONUP);
  host::SetWriteFaultForTesting(-1);
  Frame(-90, 390);
  ASSERT_EQ(h.BoxLines().size(), boxes + 1);
  // "chart\chart1.xtxがsaveできませんでした"
  EXPECT_EQ(h.BoxLines().back(), std::string("ERROR: chart\\chart1.xtx") + enc::GetBuiltInTexts().cannotSave);
  EXPECT_EQ(h.Folder().Read("chart/chart1.xtx"), before);
  EXPECT_EQ(saveMessageArea(), withoutMessage);
  // The middle button writes the chart with the node's new place.
  Click(700, 300, host::WM_MBUTTONDOWN, host::WM_MBUTTONUP);
  Frame(-90, 390);
  EXPECT_NE(saveMessageArea(), withoutMessage);
  const CChartGraph written(1, 0);
  EXPECT_EQ(written.GetPosition(1004).x, -100);
  EXPECT_EQ(written.GetPosition(1004).y, 80);
  EXPECT_EQ(written.Format(), chart->Format());
  EXPECT_EQ(game->GetCurrentMode(), mode::kChartMap);
}

}  // namespace
