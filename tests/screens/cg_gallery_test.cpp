// The CG gallery through the game: the character screen's percentages from
// a system file with chosen CG flags, the grid's entries (a CG and its "@"
// variants), pages, variant counts, the highlight of the pointed cell and
// its exact restore, the viewer's paging through the seen CGs and its
// scroll, and the way from the extras menu through the three screens and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mode_table.h"
#include "graphics/picture.h"
#include "host/window_messages.h"
#include "gallery_fixture.h"
#include "screens/omake.h"
#include "screens/print_cg.h"
#include "screens/select_cg.h"
#include "screens/select_cg_chara.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/system_file_writer.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"
#include "ui/button_menu.h"

namespace {

using namespace testsupport;
using namespace screenstest;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Digit cells 8 x 8: digit d (0-9), the slash (11) and the percent sign (12)
// each in a colour of its own.
constexpr int kDigit = 8;
uint32_t DigitColour(int d) { return 0x20A000u + uint32_t(d) * 0x10u; }
// The thumbnail and tile colour of CG k of a list.
uint32_t CGColour(int k) { return 0x400000u + uint32_t(k) * 0x0101u; }
constexpr uint32_t kHighlight = 0xE60032;  // the default highlight colour at 100 %

uint32_t Digits(int x, int, uint32_t) { return DigitColour(x / kDigit); }

std::string CGList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += n + "\r\n";
  return text;
}

// A column of menu buttons 200 x 40 at x 300, one every 50 pixels from y 100.
Keys MenuKeys() {
  return {{"menu1button1PrintX", "300"}, {"menu1button1PrintY", "100"}, {"menu1button1SizeX", "200"},
          {"menu1button1SizeY", "40"},   {"menuNextX", "0"},            {"menuNextY", "50"},
          {"menu1button1ClickTime", "1"}, {"menu1button1Filename", "ta_menu"}};
}
constexpr int MenuY(int column) { return 100 + column * 50 + 20; }

// Character buttons 100 x 40 in a column from (100, 100), one every 50 pixels,
// each with its percent 10 pixels in.
constexpr int kCharaX = 100, kCharaY = 100, kCharaStep = 50;

class CGGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("init/omake.xtx", XtxFromPairs(MenuKeys()));
    Keys chara = {{"sizeX", "100"},         {"sizeY", "40"},          {"numberX", "1"},
                  {"baseX", "100"},         {"baseY", "100"},         {"baseNextY", "50"},
                  {"percentPrintX", "10"},  {"percentPrintY", "10"},  {"percentSizeX", "8"},
                  {"percentSizeY", "8"},    {"totalPercentPrintX", "600"}, {"totalPercentPrintY", "20"},
                  {"totalPercentSizeX", "8"}, {"totalPercentSizeY", "8"}};
    chara.insert(chara.end(), kGalleryControls.begin(), kGalleryControls.end());
    h.Folder().Write("init/selectcgchara.xtx", XtxFromPairs(chara));
    Keys grid = {{"totalPercentFontSizeX", "8"}, {"totalPercentFontSizeY", "8"}, {"differenceFontSizeX", "8"},
                 {"differenceFontSizeY", "8"},   {"selectPercent", "100"}};
    grid.insert(grid.end(), kGalleryControls.begin(), kGalleryControls.end());
    h.Folder().Write("init/SelectCG.xtx", XtxFromPairs(grid));
    h.Folder().Write("init/PrintCG.xtx", XtxFromPairs({}));
    for (const char* name : {"ta_font_cgm1", "ta_font_cg1", "ta_sl_font3"})
      WritePicture(h.Folder(), std::string("dwq/sys/") + name + ".dwq", 13 * kDigit, kDigit, Digits);
    WriteGalleryPictures(h.Folder(), {"cgm_bg", "cg_bg", "title_bg2"},
                         {"ta_menu", "ta_backButton", "ta_upButton", "ta_downButton"});
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
    sysfile::SetCGListTotal(0);
  }

  // The lists, the thumbnails of their CGs (sm + name) and the system file
  // with the given CGs seen ({list, index}).
  void Start(const std::vector<std::vector<std::string>>& lists, const std::vector<std::pair<int, int>>& seen) {
    for (size_t l = 0; l < lists.size(); ++l) {
      char path[48];
      std::snprintf(path, sizeof path, "spt/cglist%02zu.xtx", l + 1);
      h.Folder().Write(path, CGList(lists[l]));
      for (size_t k = 0; k < lists[l].size(); ++k) {
        std::string name = lists[l][k];
        if (name[0] == '@') name.erase(0, 1);
        if (name[0] == '[') name.erase(0, name.find(']') + 1);
        WritePicture(h.Folder(), "dwq/sys/sm/sm" + name + ".dwq", 133, 100, Solid, CGColour(int(k)));
      }
    }
    sysfile::SetCGListTotal(int32_t(lists.size()));
    SystemFileWriter writer;
    const int32_t columns = file.GetFlagDimensions().cgColumns;
    for (const auto& [list, index] : seen) writer.FlagBit(SystemFileWriter::kCGFlag, list * columns + index);
    ASSERT_EQ(file.LoadImage(writer.Bytes(), 0), 1);
    game = &h.Start({.systemFile = &file});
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
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Message(uint32_t message, int x, int y, host::WPARAM w = 0) {
    mouse.MoveTo(x, y);
    game->WindowProc(nullptr, message, w, host::MakeLParam(x, y));
  }
  void Click(int x, int y, uint32_t down = host::WM_LBUTTONDOWN, uint32_t up = host::WM_LBUTTONUP) {
    Message(down, x, y);
    Message(up, x, y);
    h.RunFrames(1);
  }
  void Wheel(int notches) {
    testsupport::SendWheel(game, notches);
    Frame();
  }
  bool ReachMode(int32_t m) {
    for (int i = 0; i < 30 && game->GetCurrentMode() != m; ++i) Frame();
    return game->GetCurrentMode() == m;
  }
  // The digits drawn in cells 8 pixels apart from (x, y): a digit, '/', '%'
  // or ' ' for a cell without one.
  std::string ReadDigits(int x, int y, int cells) {
    std::string text;
    for (int c = 0; c < cells; ++c) {
      const uint32_t p = h.Pixel(x + c * kDigit + 4, y + 4) & 0xFFFFFF;
      char ch = ' ';
      for (int d = 0; d < 13; ++d)
        if (p == DigitColour(d)) ch = d < 10 ? char('0' + d) : d == 11 ? '/' : d == 12 ? '%' : '?';
      text += ch;
    }
    return text;
  }
  uint64_t Checksum(int x, int y, int w, int hgt) {
    uint64_t sum = 0;
    for (int j = y; j < y + hgt; ++j)
      for (int i = x; i < x + w; ++i) sum = sum * 1000003u + (h.Pixel(i, j) & 0xFFFFFF);
    return sum;
  }
  CSelectCG* Grid() { return dynamic_cast<CSelectCG*>(game->GetModeClass(mode::kSelectCG)); }
  CPrintCG* Viewer() { return dynamic_cast<CPrintCG*>(game->GetModeClass(mode::kPrintCG)); }

  GameHarness h;
  FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
};

std::vector<std::string> Names(const char* prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(100 + i));
  return names;
}

// Each list's percentage on its button and in its grid, and the total, from
// the flags of the system file: none seen, 1 of 200 (shown as 1), 199 of
// 200 (shown as 99), all, and an empty list.
TEST_F(CGGallery, PercentagesComeFromTheSeenFlagsOfTheSystemFile) {
  struct Case {
    const char* prefix;
    int count, seen;
    const char* shown;  // on the button and in the grid
  };
  const Case cases[] = {{"aa", 4, 0, "  0%"}, {"bb", 200, 1, "  1%"}, {"cc", 200, 199, " 99%"},
                        {"dd", 4, 4, "100%"}, {"ee", 0, 0, "  0%"}};
  std::vector<std::vector<std::string>> lists;
  std::vector<std::pair<int, int>> seen;
  for (int l = 0; l < 5; ++l) {
    lists.push_back(Names(cases[l].prefix, cases[l].count));
    for (int k = 0; k < cases[l].seen; ++k) seen.push_back({l, k});
  }
  Start(lists, seen);
  Open(mode::kSelectCGChara);
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectCGChara);
  // 204 of 408 CGs seen.
  EXPECT_EQ(ReadDigits(600, 20, 4), " 50%");
  for (int l = 0; l < 5; ++l) {
    SCOPED_TRACE(cases[l].prefix);
    EXPECT_EQ(ReadDigits(kCharaX + 10, kCharaY + l * kCharaStep + 10, 4), cases[l].shown);
  }
  for (int l = 0; l < 5; ++l) {
    SCOPED_TRACE(cases[l].prefix);
    ASSERT_TRUE(ReachMode(mode::kSelectCGChara));
    Frames(2);
    Click(kCharaX + 50, kCharaY + l * kCharaStep + 30);
    ASSERT_TRUE(ReachMode(mode::kSelectCG));
    EXPECT_EQ(Grid()->GetList(), l);
    EXPECT_EQ(ReadDigits(688, 25, 4), cases[l].shown);
    Click(710, 550);  // back
  }
}

// Four CGs of which the second and third are variants of the first make two
// entries; with only the second seen, the first cell shows its thumbnail and
// 1/3, the second stays covered. Fourteen entries fill two pages of twelve;
// the pointed cell is highlighted and restored exactly, and only seen cells
// answer the pointer.
TEST_F(CGGallery, EntriesPagesVariantCountsAndThePointedCell) {
  std::vector<std::string> names = {"ev01", "@ev02", "@ev03"};
  for (int i = 4; i <= 16; ++i) names.push_back("ev" + std::to_string(100 + i).substr(1));
  Start({names}, {{0, 1}, {0, 15}});
  game->SetCurrentCGList(0);
  game->SetCurrentCG(0);
  game->SetReturnModeOf(mode::kSelectCG, mode::kOmake);
  Open(mode::kSelectCG);
  CSelectCG* grid = Grid();
  ASSERT_NE(grid, nullptr);
  const std::vector<int32_t> starts = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(grid->GetEntryStarts(0), starts);
  EXPECT_EQ(grid->GetPageCount(), 2);
  EXPECT_EQ(grid->GetPage(), 0);
  EXPECT_EQ(grid->GetCellState(0), CGalleryGridBase::kSeen);
  for (int n = 1; n < 12; ++n) EXPECT_EQ(grid->GetCellState(n), CGalleryGridBase::kHidden) << n;
  // Cell 0 at the first grid point shows the seen variant's thumbnail.
  const Point c0 = grid->GetCellPosition(0), c5 = grid->GetCellPosition(5);
  EXPECT_EQ(c0.x, 85);
  EXPECT_EQ(c0.y, 113);
  EXPECT_EQ(c5.x, 85 + 166);
  EXPECT_EQ(c5.y, 113 + 124);
  EXPECT_EQ(h.Pixel(c0.x + 60, c0.y + 60) & 0xFFFFFF, CGColour(1));
  EXPECT_EQ(ReadDigits(c0.x, c0.y, 4), " 1/3");
  EXPECT_EQ(ReadDigits(c5.x, c5.y, 4), "    ");
  const uint64_t plain = Checksum(c0.x, c0.y, 133, 100);
  const uint64_t outside = Checksum(0, 0, 800, c0.y);

  Frame(c0.x + 60, c0.y + 60);
  EXPECT_EQ(grid->GetHovered(), 0);
  EXPECT_EQ(h.Pixel(c0.x + 60, c0.y + 60) & 0xFFFFFF, kHighlight);
  const uint64_t pointed = Checksum(c0.x, c0.y, 133, 100);
  EXPECT_NE(pointed, plain);
  Frame(c5.x + 60, c5.y + 60);  // a covered cell answers nothing
  EXPECT_EQ(grid->GetHovered(), -1);
  EXPECT_EQ(Checksum(c0.x, c0.y, 133, 100), plain);
  Frame(c0.x + 60, c0.y + 60);
  EXPECT_EQ(Checksum(c0.x, c0.y, 133, 100), pointed);
  EXPECT_EQ(Checksum(0, 0, 800, c0.y), outside);

  // The second page holds entries 12 and 13, the second of them seen.
  Click(650, 550);
  Frames(3);
  ASSERT_EQ(grid->GetPage(), 1);
  EXPECT_EQ(grid->GetCellState(0), CGalleryGridBase::kHidden);
  EXPECT_EQ(grid->GetCellState(1), CGalleryGridBase::kSeen);
  for (int n = 2; n < 12; ++n) EXPECT_EQ(grid->GetCellState(n), CGalleryGridBase::kNoItem) << n;
  const Point c1 = grid->GetCellPosition(1);
  EXPECT_EQ(h.Pixel(c1.x + 60, c1.y + 60) & 0xFFFFFF, CGColour(15));

  // A click opens the viewer on that CG after the blink; back in the grid
  // the page of that CG shows again.
  Click(c1.x + 60, c1.y + 60);
  EXPECT_EQ(grid->GetClicked(), 1);
  ASSERT_TRUE(ReachMode(mode::kPrintCG));
  EXPECT_EQ(game->GetCurrentCG(), 15);
  Click(400, 300, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);
  ASSERT_TRUE(ReachMode(mode::kSelectCG));
  EXPECT_EQ(grid->GetPage(), 1);
}

// Unseen entries may show their thumbnail dimmed; they still answer nothing.
TEST_F(CGGallery, UnseenEntriesShowDimmedWhenConfigured) {
  h.Folder().Write("init/SelectCG.xtx", XtxFromPairs({{"picMustPrintPercent", "50"}, {"differencePrintFlag", "0"}}));
  Start({{"ev01", "ev02"}}, {{0, 1}});
  Open(mode::kSelectCG);
  CSelectCG* grid = Grid();
  EXPECT_EQ(grid->GetCellState(0), CGalleryGridBase::kUnseenShown);
  EXPECT_EQ(grid->GetCellState(1), CGalleryGridBase::kSeen);
  const Point c0 = grid->GetCellPosition(0);
  const uint32_t shown = h.Pixel(c0.x + 60, c0.y + 60) & 0xFFFFFF;
  EXPECT_NE(shown, CGColour(0));
  EXPECT_NE(shown, Shade(c0.x + 60, c0.y + 60, 0));
  Frame(c0.x + 60, c0.y + 60);
  EXPECT_EQ(grid->GetHovered(), -1);
}

// A thumbnail that cannot be loaded leaves its cell empty: the cell never
// shows the thumbnail it had on the page before (another CG's, perhaps one
// not seen yet).
TEST_F(CGGallery, AMissingThumbnailLeavesItsCellEmpty) {
  Start({Names("ev", 13)}, {{0, 0}, {0, 12}});
  std::remove((h.Folder().Root() + "/dwq/sys/sm/smev112.dwq").c_str());
  Open(mode::kSelectCG);
  CSelectCG* grid = Grid();
  const Point c0 = grid->GetCellPosition(0);
  ASSERT_EQ(h.Pixel(c0.x + 60, c0.y + 60) & 0xFFFFFF, CGColour(0));
  Click(650, 550);
  Frames(3);
  ASSERT_EQ(grid->GetPage(), 1);
  EXPECT_EQ(grid->GetCellState(0), CGalleryGridBase::kSeen);
  EXPECT_EQ(h.Pixel(c0.x + 60, c0.y + 60) & 0xFFFFFF, Shade(c0.x + 60, c0.y + 60, 0));
}

class CGViewer : public CGGallery {
 protected:
  void StartViewer(const std::vector<std::string>& names, const std::vector<std::pair<int, int>>& seen,
                   int32_t first) {
    Start({names}, seen);
    game->SetCurrentCGList(0);
    game->SetCurrentCG(first);
    Open(mode::kPrintCG);
    ASSERT_EQ(game->GetCurrentMode(), mode::kPrintCG);
  }
  void WriteTile(const std::string& path, int w, int k) {
    WritePicture(h.Folder(), "dwq/" + path + ".dwq", w, 600, Solid, CGColour(k));
  }
  uint32_t Shown(int x = 400, int y = 300) { return h.Pixel(x, y) & 0xFFFFFF; }
};

// A left click, the wheel and the held middle button page through the seen
// CGs and around the ends; with one seen CG paging stays on it.
TEST_F(CGViewer, PagesThroughTheSeenCGsAndAroundTheEnds) {
  for (int k = 0; k < 5; ++k) WriteTile("ev/ev0" + std::to_string(k), 800, k);
  StartViewer({"ev00", "ev01", "ev02", "ev03", "ev04"}, {{0, 0}, {0, 2}, {0, 3}}, 0);
  EXPECT_EQ(Shown(), CGColour(0));
  struct Step {
    const char* how;
    int32_t cg;
  };
  const Step steps[] = {{"left", 2}, {"wheel down", 3}, {"left", 0}, {"wheel up", 3}, {"wheel up", 2},
                        {"middle held", 3}, {"middle held", 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    const std::string how = s.how;
    if (how == "left") Click(400, 300);
    if (how == "wheel down") Wheel(-1);
    if (how == "wheel up") Wheel(1);
    if (how == "middle held") {
      mouse.held.insert(host::VK_MBUTTON);
      Message(host::WM_MBUTTONDOWN, 400, 300);
      h.RunFrames(1);
    }
    EXPECT_EQ(game->GetCurrentCG(), s.cg);
    EXPECT_EQ(Shown(), CGColour(s.cg));
  }
  mouse.held.clear();
  Message(host::WM_MBUTTONUP, 400, 300);
  Frame();
  EXPECT_EQ(game->GetCurrentCG(), 0);
}

// A CG whose picture cannot be loaded keeps nothing of the CG viewed before
// in its tile.
TEST_F(CGViewer, AMissingTileKeepsNothingOfTheCGBefore) {
  WriteTile("ev/ev00", 800, 0);
  StartViewer({"ev00", "ev01"}, {{0, 0}, {0, 1}}, 0);
  ASSERT_EQ(Shown(), CGColour(0));
  Click(400, 300);
  ASSERT_EQ(game->GetCurrentCG(), 1);
  EXPECT_EQ(game->GetBufferPicture(0)->HasPixels(), 0);
}

TEST_F(CGViewer, WithOneSeenCGPagingStays) {
  for (int k = 0; k < 3; ++k) WriteTile("ev/ev0" + std::to_string(k), 800, k);
  StartViewer({"ev00", "ev01", "ev02"}, {{0, 1}}, 1);
  for (int wheel : {-1, 1}) {
    Wheel(wheel);
    EXPECT_EQ(game->GetCurrentCG(), 1);
  }
  Click(400, 300);
  EXPECT_EQ(game->GetCurrentCG(), 1);
  EXPECT_EQ(Shown(), CGColour(1));
}

uint32_t Across(int x, int, uint32_t base) { return base + uint32_t(x); }
uint32_t Down(int, int y, uint32_t base) { return base + uint32_t(y); }

// A CG larger than the screen scrolls once, after the wait's frames and over
// the time's frames, toward the end its direction names, and stays at that
// end: direction 0 from the far end to offset 0, direction 1 (the setting, or
// an arrow in the CG's name, which also tiles the CG) from 0 to the far end.
// Every picture shows its own position, so the screen tells the offset.
TEST_F(CGViewer, AScrollEndsAtTheEndItRunsTowardAndStaysThere) {
  struct Case {
    const char* what;
    Keys keys;
    std::string name;  // of CG 0, under ev\ (the tiles are written below)
    int axis;
    int32_t from, to;
  };
  // "[→2]ev01" and "[↓2]ev02": two tiles side by side, two above each other.
  const Case cases[] = {
      {"across, direction 0", {{"scrollWaitX", "4"}, {"scrollTimeX", "12"}}, "ev00", 0, 800, 0},
      {"across, direction 1", {{"scrollWaitX", "4"}, {"scrollTimeX", "12"}, {"scrollDirectionX", "1"}}, "ev00", 0,
       0, 800},
      {"across, arrow", {{"scrollWaitX", "4"}, {"scrollTimeX", "12"}}, "[\x81\xA8" "2]ev01", 0, 0, 800},
      {"down, direction 0", {{"scrollWaitY", "4"}, {"scrollTimeY", "12"}}, "ev03", 1, 600, 0},
      {"down, direction 1", {{"scrollWaitY", "4"}, {"scrollTimeY", "12"}, {"scrollDirectionY", "1"}}, "ev03", 1, 0,
       600},
      {"down, arrow", {{"scrollWaitY", "4"}, {"scrollTimeY", "12"}}, "[\x81\xAB" "2]ev02", 1, 0, 600},
  };
  WritePicture(h.Folder(), "dwq/ev/ev00.dwq", 1600, 600, Across);
  WritePicture(h.Folder(), "dwq/ev/ev01.dwq", 800, 600, Across);
  WritePicture(h.Folder(), "dwq/ev/ev01_2.dwq", 800, 600, Across, 800);
  WritePicture(h.Folder(), "dwq/ev/ev03.dwq", 800, 1200, Down);
  WritePicture(h.Folder(), "dwq/ev/ev02.dwq", 800, 600, Down);
  WritePicture(h.Folder(), "dwq/ev/ev02_2.dwq", 800, 600, Down, 600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (game) game->SetMouseSystemQuery(nullptr);
    h.Stop();
    game = nullptr;
    h.Folder().Write("init/PrintCG.xtx", XtxFromPairs(c.keys));
    StartViewer({c.name}, {{0, 0}}, 0);
    CPrintCG* viewer = Viewer();
    EXPECT_EQ(c.axis == 0 ? viewer->GetWidth() : viewer->GetHeight(), c.axis == 0 ? 1600 : 1200);
    EXPECT_EQ(viewer->IsScrolling(), 1);
    auto shown = [&] { return c.axis == 0 ? Shown(0, 300) : Shown(400, 0); };
    // offsets[f]: the view of the viewer's frame f (Open ran frame 1).
    std::vector<int32_t> offsets = {-1, viewer->GetOffset(c.axis)};
    for (int f = 2; f <= 30; ++f) {
      Frame();
      offsets.push_back(viewer->GetOffset(c.axis));
      EXPECT_EQ(shown(), uint32_t(offsets.back())) << f;
    }
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(offsets[size_t(f)], c.from) << f;
    EXPECT_NE(offsets[5], c.from);
    EXPECT_NE(offsets[15], c.to);
    for (int f = 16; f <= 30; ++f) EXPECT_EQ(offsets[size_t(f)], c.to) << f;
    EXPECT_EQ(viewer->IsScrolling(), 0);
  }
  EXPECT_EQ(CPrintCG::TilePath("ev01", 0), "ev\\ev01");
  EXPECT_EQ(CPrintCG::TilePath("ev01", 1), "ev\\ev01_2");
}

// The extras menu opens the character screen, whose button opens the list's
// grid, whose seen cell opens the viewer; right click and back buttons lead
// back the same way to the extras menu.
TEST_F(CGGallery, TheExtrasMenuOpensTheGalleryAndTheWayBackLeadsToIt) {
  WritePicture(h.Folder(), "dwq/ev/ev01.dwq", 800, 600, Solid, CGColour(0));
  Start({{"ev01"}, {"ev02"}}, {{1, 0}});
  Open(mode::kOmake);
  Frames(3);
  auto* omake = dynamic_cast<COmake*>(game->GetModeClass(mode::kOmake));
  EXPECT_EQ(omake->GetMenu()->GetButton(COmake::kCG, 0)->IsEnabled(), 1);
  Click(400, MenuY(COmake::kCG));
  ASSERT_TRUE(ReachMode(mode::kSelectCGChara));
  Frames(2);
  Click(kCharaX + 50, kCharaY + kCharaStep + 20);
  ASSERT_TRUE(ReachMode(mode::kSelectCG));
  EXPECT_EQ(game->GetCurrentCGList(), 1);
  const Point c0 = Grid()->GetCellPosition(0);
  Click(c0.x + 60, c0.y + 60);
  ASSERT_TRUE(ReachMode(mode::kPrintCG));
  Click(400, 300, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);
  ASSERT_TRUE(ReachMode(mode::kSelectCG));
  Frames(2);
  Click(710, 550);
  ASSERT_TRUE(ReachMode(mode::kSelectCGChara));
  Frames(2);
  Click(710, 550);
  EXPECT_TRUE(ReachMode(mode::kOmake));
}

}  // namespace
