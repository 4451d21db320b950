// The words on the demo's pictures: each button, warning and configuration
// row the generator writes carries ink where its words stand, in every look
// of a button, and the Japanese and Chinese games' pictures differ there;
// without the language's font the generator stops and says which font.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "demo/demo_words.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"

namespace {

struct Region {
  int x0, y0, x1, y1;
};

// A picture of the generated game, read the way the game reads it.
struct Read {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

Read ReadPicture(const testsupport::TempGameFolder& folder, const std::string& name) {
  CPicture picture;
  Read r;
  if (!picture.LoadDWQData(folder.Read("dwq/sys/" + name + ".dwq"), 0)) return r;
  r.width = picture.GetWidth();
  r.height = picture.GetHeight();
  r.pixels.assign(picture.GetPixels(), picture.GetPixels() + size_t(r.width) * size_t(r.height));
  return r;
}

// The pixels of the region that differ from the colour at its top-left
// corner (the face the words stand on).
int Ink(const Read& p, const Region& r) {
  const uint32_t face = p.At(r.x0, r.y0);
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += p.At(x, y) != face;
  return n;
}

int Differing(const Read& a, const Read& b, const Region& r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

class DemoWords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo::WriteDemoGame(japanese.Root(), demo::Language::kJapanese));
    ASSERT_TRUE(demo::WriteDemoGame(chinese.Root(), demo::Language::kChinese));
  }
  testsupport::TempGameFolder japanese, chinese;
};

TEST_F(DemoWords, EveryButtonCarriesItsNameInEachLookAndInItsLanguage) {
  // A button's looks stand side by side; its name stands inside the frame.
  const struct {
    const char* name;
    int lookWidth, height;
  } buttons[] = {
      {"ta_title_new", 120, 60},   {"ta_title_load", 120, 60}, {"ta_title_config", 120, 60},
      {"ta_title_extras", 120, 60}, {"ta_title_quit", 120, 60}, {"ta_omake_scene", 120, 60},
      {"ta_omake_music", 120, 60}, {"ta_omake_title", 120, 60}, {"ta_sm_save", 120, 48},
      {"ta_sm_load", 120, 48},     {"ta_sm_config", 120, 48},  {"ta_sm_hide", 120, 48},
      {"ta_sm_skip", 120, 48},     {"ta_sm_history", 120, 48}, {"ta_sm_auto", 120, 48},
      {"ta_sm_back", 120, 48},     {"ta_sm_title", 120, 48},   {"ta_sl_back", 60, 40},
      {"ta_sl_ok", 60, 40},        {"ta_sl_cancel", 60, 40},   {"ta_ce_skip", 60, 40},
      {"ta_ce_play", 60, 40},      {"ta_ce_quit", 60, 40},     {"cf_window", 100, 40},
      {"cf_full_s", 100, 40},      {"cf_read", 100, 40},       {"cf_all", 100, 40},
      {"cf_autooff_s", 100, 40},   {"cf_autoon", 100, 40},     {"cf_haru_on", 100, 36},
      {"cf_yuki_off", 100, 36},    {"ta_backButton", 96, 40}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    const Read ja = ReadPicture(japanese, b.name), zh = ReadPicture(chinese, b.name);
    ASSERT_EQ(ja.width, 4 * b.lookWidth);
    ASSERT_EQ(ja.height, b.height);
    ASSERT_EQ(zh.width, ja.width);
    for (int look = 0; look < 4; ++look) {
      SCOPED_TRACE(look);
      const Region inside{look * b.lookWidth + 3, 3, (look + 1) * b.lookWidth - 3, b.height - 3};
      // A character of 16 pixels inks well over 30 of them.
      EXPECT_GT(Ink(ja, inside), 30);
      EXPECT_GT(Ink(zh, inside), 30);
      EXPECT_GT(Differing(ja, zh, inside), 20);
    }
  }
}

// The save and load screens name themselves at the left of their top band,
// and the galleries' cards the speaker each stands for, left of the share.
TEST_F(DemoWords, TheSaveAndLoadScreensAndTheGalleryCardsCarryTheirNames) {
  const struct {
    const char* picture;
    Region words, clear;
  } cases[] = {{"save_bg", {40, 20, 240, 70}, {300, 0, 800, 600}},
               {"load_bg", {40, 20, 240, 70}, {300, 0, 800, 600}},
               {"ta_cgm_bt", {16, 4, 180, 76}, {190, 4, 296, 76}},
               {"ta_cgm_bt", {316, 4, 480, 76}, {490, 4, 596, 76}},
               {"ta_scenem_bt", {316, 4, 480, 76}, {490, 4, 596, 76}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const Read ja = ReadPicture(japanese, c.picture), zh = ReadPicture(chinese, c.picture);
    ASSERT_GT(ja.width, 0);
    ASSERT_EQ(zh.width, ja.width);
    EXPECT_GT(Differing(ja, zh, c.words), 100);
    EXPECT_EQ(Differing(ja, zh, c.clear), 0);
  }
}

TEST_F(DemoWords, TheWarningsAskTheirQuestionsAboveTheirButtons) {
  // The buttons stand 85 rows down in the 340 x 145 panel; the question above them.
  const Region question{8, 8, 332, 80}, underButtons{8, 128, 332, 140};
  const char* const panels[] = {"ta_dialog_4", "ta_dialog_save", "ta_dialog_jump", "ta_dialog5"};
  std::vector<Read> seen;
  for (const char* name : panels) {
    SCOPED_TRACE(name);
    const Read ja = ReadPicture(japanese, name), zh = ReadPicture(chinese, name);
    ASSERT_EQ(ja.width, 340);
    ASSERT_EQ(ja.height, 145);
    EXPECT_GT(Ink(ja, question), 150);
    EXPECT_GT(Ink(zh, question), 150);
    EXPECT_GT(Differing(ja, zh, question), 100);
    EXPECT_EQ(Ink(ja, underButtons), 0);
    for (const Read& other : seen) EXPECT_GT(Differing(ja, other, question), 100) << "each asks its own question";
    seen.push_back(ja);
  }
}

TEST_F(DemoWords, TheConfigurationNamesItsRowsBesideTheirMarks) {
  const Read ja = ReadPicture(japanese, "cf_bg"), zh = ReadPicture(chinese, "cf_bg");
  ASSERT_EQ(ja.width, 800);
  // The six rows, 56 apart from row 90, their names between the mark and the switch.
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    const Region name{126, 90 + 56 * row, 246, 90 + 56 * row + 24};
    const Region between{126, 90 + 56 * row + 30, 246, 90 + 56 * row + 50};
    EXPECT_GT(Ink(ja, name), 60);
    EXPECT_GT(Ink(zh, name), 60);
    EXPECT_GT(Differing(ja, zh, name), 40);
    EXPECT_EQ(Differing(ja, zh, between), 0) << "only the words differ";
  }
}

TEST(DemoWordsDrawing, ALineStandsCentredInItsBoxAndInksTheMask) {
  auto words = demo::Words::Open(demo::Language::kJapanese, 20);
  ASSERT_TRUE(words);
  // Two full-width characters and one half-width one.
  const char* line = "\xE8\xA8\xAD\xE5\xAE\x9A" "A";  // "設定A"
  EXPECT_EQ(words->Width(line), 50);
  testsupport::DwqPicture p;
  p.width = 200;
  p.height = 60;
  p.pixels.assign(200 * 60, 0x102030);
  p.mask.assign(200 * 60, 0);
  words->DrawCentred(p, line, 40, 10, 160, 50, 0xFFEEDD);
  int inked = 0, minX = 200, maxX = -1, minY = 60, maxY = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const size_t i = size_t(y) * 200 + size_t(x);
      ASSERT_TRUE(p.pixels[i] == 0x102030 || p.pixels[i] == 0xFFEEDD);
      if (p.pixels[i] != 0xFFEEDD) {
        EXPECT_EQ(p.mask[i], 0);
        continue;
      }
      EXPECT_EQ(p.mask[i], 255);
      ++inked;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  EXPECT_GT(inked, 100);
  // The line is 50 wide and 20 high, centred in 40..159 by 10..49.
  EXPECT_GE(minX, 75);
  EXPECT_LE(maxX, 125);
  EXPECT_GE(minY, 20);
  EXPECT_LE(maxY, 40);
  // Drawn half outside the picture, it is clipped at the edges.
  words->Draw(p, line, 185, 45, 0xFFEEDD);
  words->Draw(p, line, -30, -12, 0xFFEEDD);
  auto inkIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += p.pixels[size_t(y) * 200 + size_t(x)] == 0xFFEEDD;
    return n;
  };
  EXPECT_GT(inkIn(185, 45, 200, 60), 10);
  EXPECT_GT(inkIn(0, 0, 20, 8), 10);
}

TEST(DemoWordsDrawing, SizesOutsideTheRangeAreRefused) {
  for (int size : {-1, 0, 7, 201, 1 << 30}) EXPECT_FALSE(demo::Words::Open(demo::Language::kChinese, size)) << size;
  EXPECT_TRUE(demo::Words::Open(demo::Language::kChinese, 8));
  EXPECT_TRUE(demo::Words::Open(demo::Language::kChinese, 200));
}

TEST(DemoWordsGenerator, AMissingFontStopsTheGeneratorAndNamesTheFont) {
  // fontconfig given a configuration without font folders finds no font at all.
  testsupport::TempGameFolder folder;
  std::ofstream(folder.Root() + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const struct {
    const char* flag;
    const char* family;
  } cases[] = {{"", "IPAGothic"}, {"--chinese ", "WenQuanYi Zen Hei"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    const std::string game = folder.Root() + "/game" + (c.flag[0] ? "gb" : "sjis");
    const std::string command = "FONTCONFIG_FILE='" + folder.Root() + "/fonts.conf' '" MAKE_DEMO_PATH "' " +
                                c.flag + "'" + game + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) said += buffer;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(said.find(std::string("\"") + c.family + "\" is not installed"), std::string::npos) << said;
    EXPECT_FALSE(folder.Exists(game.substr(folder.Root().size() + 1) + "/dwq")) << "no picture is written blank";
  }
}

}  // namespace
