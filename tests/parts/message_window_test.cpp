// The message window and its name window: where they are drawn, which look's
// picture they show, and which points lie on them.
#include <gtest/gtest.h>

#include <string>

#include "parts/message_window.h"
#include "parts_fixture.h"

namespace {

using partstest::kH;
using partstest::kW;

// Writes a window section and solid pictures, makes a window from them and checks the pixels it
// draws, the points it counts as hit and the message boxes it raises. The section must be written
// before the window is made, since the window takes its settings then; the pictures are looked for
// when it prints. The name window has a place of its own on the screen, apart from the main
// window, so the pixels of both can simply be added up. Tests pass extra keys to override single
// defaults of the section.
class MessageWindowTest : public partstest::PartsTest {
 protected:
  void WriteWindowSection(std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"printX", "10"},   {"printY", "40"},        {"sizeX", "30"},         {"sizeY", "12"},
        {"nameWindowFlag", "1"}, {"namePrintX", "4"}, {"namePrintY", "30"}, {"nameSizeX", "16"},
        {"nameSizeY", "6"}, {"filenameWindow", "win"}, {"filenameNameWindow", "name"}};
    // The first occurrence of a key wins: the extra keys go first.
    keys.insert(keys.begin(), extra.begin(), extra.end());
    WriteSection("messageWindow", keys);
  }
};

TEST_F(MessageWindowTest, DrawsTheWindowAndOnlyWhenAskedTheNameWindow) {
  WriteWindowSection();
  // The pictures are larger than the configured sizes: only (0, 0, w, h) shows.
  partstest::WriteSolidPicture(folder_, "win", 40, 20, 0x0000FF);
  partstest::WriteSolidPicture(folder_, "name", 20, 10, 0x00FF00);
  CMessageWindow window;
  EXPECT_TRUE(boxes_.boxes.empty());

  // The name window is asked for here as well, but hiding the window hides both.
  window.Print(0, 1, nullptr);
  EXPECT_EQ(CountNot(0), 0) << "a hidden window draws nothing";

  window.Print(1, 0, nullptr);
  EXPECT_EQ(CountNot(0), 30 * 12);
  EXPECT_EQ(Pixel(10, 40), 0x0000FFu);
  // The last pixel inside is (10 + 29, 40 + 11); the two checks after it are one step to the right
  // and one step down.
  EXPECT_EQ(Pixel(39, 51), 0x0000FFu);
  EXPECT_EQ(Pixel(40, 51), 0u);
  EXPECT_EQ(Pixel(39, 52), 0u);

  Clear(0);
  const Point offset{-2, 3};
  // The offset moves both windows: (10, 40) becomes (8, 43) and the name window's (4, 30) becomes
  // (2, 33).
  window.Print(1, 1, &offset);
  EXPECT_EQ(CountNot(0), 30 * 12 + 16 * 6);
  EXPECT_EQ(Pixel(8, 43), 0x0000FFu);
  EXPECT_EQ(Pixel(2, 33), 0x00FF00u);
  EXPECT_EQ(Pixel(17, 38), 0x00FF00u);
  EXPECT_EQ(Pixel(18, 38), 0u);
}

TEST_F(MessageWindowTest, ABrokenWindowPictureIsSaidOnceAndAMissingOneNotAtAll) {
  WriteWindowSection();
  // Eighty letters make a file that can be opened but not decoded. The name picture is not written
  // at all, so the single box expected below also shows that its absence goes unreported.
  folder_.Write("dwq/sys/win.dwq", std::string(80, 'x'));  // there, but no picture
  CMessageWindow window;
  for (int frame = 0; frame < 5; ++frame) window.Print(1, 1, nullptr);
  ASSERT_EQ(boxes_.boxes.size(), 1u) << "once, not every frame";
  EXPECT_EQ(boxes_.boxes[0].text, "sys\\win");
  EXPECT_EQ(boxes_.boxes[0].caption, "SystemCommand LOADDWQ ERROR");
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(MessageWindowTest, WithoutTheNameWindowFlagTheNameIsNeverDrawnNorHit) {
  WriteWindowSection({{"nameWindowFlag", "0"}});
  partstest::WriteSolidPicture(folder_, "win", 30, 12, 0x0000FF);
  partstest::WriteSolidPicture(folder_, "name", 16, 6, 0x00FF00);
  CMessageWindow window;
  window.Print(1, 1, nullptr);
  EXPECT_EQ(CountNot(0), 30 * 12);
  // This point lies in the name window's rectangle and would be a hit if the flag were 1.
  EXPECT_EQ(window.HitTest(4, 30, 1), 0);
}

TEST_F(MessageWindowTest, HitTestCountsLeftAndTopEdgesButNotRightAndBottom) {
  WriteWindowSection();
  // No pictures are written, so the hits rest on the configured rectangles alone. The name window
  // spans x 4 to 19 and y 30 to 35, and it counts only when the caller asks for it.
  CMessageWindow window;
  struct Case {
    int x, y, withName, hit;
  } cases[] = {
      {10, 40, 0, 1}, {39, 51, 0, 1}, {40, 45, 0, 0}, {20, 52, 0, 0}, {9, 45, 0, 0}, {20, 39, 0, 0},
      {4, 30, 0, 0},  {4, 30, 1, 1},  {19, 35, 1, 1}, {20, 35, 1, 0}, {19, 36, 1, 0}, {39, 51, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(window.HitTest(c.x, c.y, c.withName), c.hit) << c.x << "," << c.y;
}

// Each look has its own picture colour; the keys name the pictures as the
// counts say, script look first, looks counted from 1.
TEST_F(MessageWindowTest, LooksPickTheirPicturesAndSwitchWhenTheNumbersChange) {
  // With a single count above 1 the keys carry one number. With both above 1 they carry script and
  // then config, so filenameWindow3_2 is script 2, config 1 counted from 0, at index 1 + 2 * 2 =
  // 5.
  struct Layout {
    int configCount, scriptCount;
    std::vector<std::string> keys;  // in table order: config + configCount x script
  } layouts[] = {
      {2, 1, {"filenameWindow1", "filenameWindow2"}},
      {1, 2, {"filenameWindow1", "filenameWindow2"}},
      {2, 3,
       {"filenameWindow1_1", "filenameWindow1_2", "filenameWindow2_1", "filenameWindow2_2", "filenameWindow3_1",
        "filenameWindow3_2"}},
  };
  for (const Layout& layout : layouts) {
    std::vector<std::pair<std::string, std::string>> extra = {
        {"windowNumberConfig", std::to_string(layout.configCount)},
        {"windowNumberScript", std::to_string(layout.scriptCount)}};
    for (size_t i = 0; i < layout.keys.size(); ++i) {
      extra.push_back({layout.keys[i], "look" + std::to_string(i)});
      // Look i is painted 0x101010 * (i + 1), so the first look is not black and the pixel gives
      // back the index: look 5 is 0x606060.
      partstest::WriteSolidPicture(folder_, "look" + std::to_string(i), 30, 12, uint32_t(0x101010 * (i + 1)));
    }
    WriteWindowSection(extra);
    CMessageWindow window;
    EXPECT_EQ(window.GetConfigCount(), layout.configCount);
    for (int script = 0; script < layout.scriptCount; ++script) {
      for (int config = 0; config < layout.configCount; ++config) {
        // One window goes through all the looks, so a picture kept from the look before would show
        // up as the wrong colour.
        window.SetConfigNumber(config);
        window.SetScriptNumber(script);
        window.Print(1, 0, nullptr);
        EXPECT_EQ(Pixel(20, 45), uint32_t(0x101010 * (config + layout.configCount * script + 1)))
            << layout.configCount << "x" << layout.scriptCount << " look " << config << "," << script;
      }
    }
    // Numbers outside the counts show look (0, 0).
    window.SetConfigNumber(layout.configCount);
    window.SetScriptNumber(-1);
    window.Print(1, 0, nullptr);
    EXPECT_EQ(Pixel(20, 45), 0x101010u);
  }
}

TEST_F(MessageWindowTest, MissingSectionAndPicturesDrawNothingAndKeepTheDefaults) {
  CMessageWindow window;
  // Making the window without its section raises one box that names the file, and the defaults
  // stay in force.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "init\\messageWindow.xtx");
  window.Print(1, 1, nullptr);
  EXPECT_EQ(CountNot(0), 0);
  // The default window lies at (0, 300) sized 640 x 180.
  EXPECT_EQ(window.HitTest(0, 300, 0), 1);
  // The last point inside is (0 + 640 - 1, 300 + 180 - 1); hits are still counted although no
  // picture could be drawn.
  EXPECT_EQ(window.HitTest(639, 479, 0), 1);
  EXPECT_EQ(window.HitTest(640, 479, 0), 0);
  EXPECT_EQ(window.GetConfigCount(), 1);
}

}  // namespace
