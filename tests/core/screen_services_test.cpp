// The services the gallery and other screens ask of the game: the scroll
// markers of CG names, the step to the next or previous seen CG, the scene
// queries and percentages over the scene table and the system file, the
// minigame areas, the codec answer, the movie list, the music-room and
// option-off variables, the special number of a save, the run counter and
// what the game hands the text writer and the picture loader at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common_general.h"
#include "graphics/colour_effects.h"
#include "graphics/picture.h"
#include "support/dwq_writer.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/scene_table_writer.h"
#include "graphics/picture_system.h"
#include "sysdata/system_file.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "text/text_writer.h"
#include "ui/mouse_state.h"
#include "ui/picture_pool.h"

using testsupport::GameHarness;

namespace {

struct ServicesTest : ::testing::Test {
  GameHarness h;
  CSystemFile file;
  CGame* game = nullptr;
  std::string variableNames;  // spt\var.fxf before the byte inversion, when not empty
  std::string miniGameSection;

  // Writes lists spt\cglist01.xtx .. of the same names.
  void Start(const std::string& cgList, const std::vector<std::pair<std::string, std::string>>& keys = {},
             int32_t lists = 1, const std::vector<uint8_t>& sceneTable = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder(), keys);
    if (!variableNames.empty()) h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(variableNames));
    if (!miniGameSection.empty()) h.Folder().Write("init/miniGame.xtx", miniGameSection);
    if (!sceneTable.empty()) h.Folder().Write("spt/scene.dat", sceneTable);
    for (int32_t n = 1; n <= lists; ++n) h.Folder().Write("spt/cglist0" + std::to_string(n) + ".xtx", cgList);
    testsupport::GameStart start;
    start.width = 64;
    start.height = 48;
    start.systemFile = &file;
    game = &h.Start<CGame>(start);
    game->LoadCGLists(lists);
  }
};

TEST_F(ServicesTest, CGNameScrollMarkers) {
  struct Case {
    const char* name;
    int32_t horizontal, vertical, horizontalNumber, verticalNumber;
  };
  // Arrows: \x81\xA8 right, \x81\xA9 left, \x81\xAA up, \x81\xAB down.
  const Case cases[] = {
      {"@[\x81\xAB" "2]abc", -1, 1, 1, 2},
      {"@[2\x81\xAB]abc", -1, 1, 1, 1},  // a digit before any arrow counts for nothing
      {"[\x81\xA8" "3\x81\xAA]x", 1, 0, 3, 1},
      {"[\x81\xA9\x81\xAB" "4]", 0, 1, 1, 4},
      {"[0\x81\xA8" "7]", 1, -1, 7, 1},  // '0' is one byte
      {"[ab\x81\xA8]", 1, -1, 1, 1},     // other characters count two bytes
      {"[a\x81\xA8]", -1, -1, 1, 1},     // ... so an odd one hides the arrow
      {"[\x81\xAB" "5", -1, 1, 1, 5},    // no closing bracket
      {"[\x81\xAB\x81", -1, 1, 1, 1},    // ends on a first byte
      {"plain", -1, -1, 1, 1},
      {"@plain[\x81\xAB" "2]", -1, -1, 1, 1},  // markers only at the start
  };
  std::string list;
  for (const Case& c : cases) list += std::string(c.name) + "\r\n";
  Start(list);
  for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(game->ParseCGName(0, 0, i), c.horizontal);
    EXPECT_EQ(game->ParseCGName(1, 0, i), c.vertical);
    EXPECT_EQ(game->ParseCGName(2, 0, i), c.horizontalNumber);
    EXPECT_EQ(game->ParseCGName(3, 0, i), c.verticalNumber);
    EXPECT_EQ(game->ParseCGName(4, 0, i), 1);
  }
  EXPECT_STREQ(game->GetCGFileName(0, 0, 1), "abc");
  // No such name: nothing to scroll.
  EXPECT_EQ(game->ParseCGName(0, 0, 500), -1);
  EXPECT_EQ(game->ParseCGName(3, 7, 0), 1);
}

TEST_F(ServicesTest, NextAndPreviousSeenCGWrapAroundTheList) {
  struct Case {
    std::vector<int32_t> seen;
    int32_t current;
    int32_t next, previous;
  };
  const Case cases[] = {
      {{1, 3}, 0, 1, 3},
      {{1, 3}, 3, 1, 1},
      {{1, 3}, 1, 3, 3},
      {{}, 2, 2, 2},    // nothing seen: the current one stays
      {{2}, 2, 2, 2},   // only the current one seen
      {{4}, -2, 4, 4},  // a current number outside the list still lands on a seen one
      {{0}, 9, 0, 0},
  };
  // Each case has a list of its own, so its seen flags stand alone.
  Start("a b c d e", {}, int32_t(std::size(cases)));
  for (int32_t list = 0; list < int32_t(std::size(cases)); ++list) {
    const Case& c = cases[list];
    for (int32_t k : c.seen) file.SetCGFlag(list, k);
    game->SetCurrentCGList(list);
    game->SetCurrentCG(c.current);
    EXPECT_EQ(game->NextCG(), c.next) << c.current;
    EXPECT_EQ(game->GetCurrentCG(), c.next);
    game->SetCurrentCG(c.current);
    EXPECT_EQ(game->PreviousCG(), c.previous) << c.current;
  }
}

TEST_F(ServicesTest, ScenesAreSeenWhenEveryCountedPartIsAndPercentagesFollow) {
  // Group 0: scene 0 (script 3, labels 0 and 1, a part that does not count),
  // scene 1 marked (script 4, label 0); group 1: scene 0 (script 5, label 0).
  Start("a", {}, 1, testsupport::SceneTableBytes({{{3, {1, 2, -1}}, {-4, {1}}}, {{5, {1}}}}));
  ASSERT_TRUE(h.BoxLines().empty());
  EXPECT_EQ(game->GetSceneCharaCount(), 2);
  EXPECT_EQ(game->GetSceneCount(0), 2);
  EXPECT_EQ(game->GetSceneCount(1), 1);
  EXPECT_EQ(game->GetMarkedSceneCount(0), 1);
  EXPECT_EQ(game->IsSceneMarked(0, 1), 1);
  EXPECT_EQ(game->IsSceneMarked(0, 0), 0);

  struct Step {
    int32_t script, label;  // film flag set before the checks
    int sceneA, sceneB, sceneC;
    int32_t chara0, chara1, all;
  };
  const Step steps[] = {
      {-1, -1, 0, 0, 0, 0, 0, 0},
      {3, 0, 0, 0, 0, 0, 0, 0},  // one of two counted parts
      {3, 1, 1, 0, 0, 50, 0, 33},
      {5, 0, 1, 0, 1, 50, 100, 66},
      {4, 0, 1, 1, 1, 100, 100, 100},
  };
  for (const Step& s : steps) {
    if (s.script >= 0) file.SetFilmFlag(s.script, s.label);
    SCOPED_TRACE(s.script * 10 + s.label);
    EXPECT_EQ(game->IsSceneSeen(0, 0), s.sceneA);
    EXPECT_EQ(game->IsSceneSeen(0, 1), s.sceneB);
    EXPECT_EQ(game->IsSceneSeen(1, 0), s.sceneC);
    EXPECT_EQ(game->GetSceneCharaPercent(0), s.chara0);
    EXPECT_EQ(game->GetSceneCharaPercent(1), s.chara1);
    EXPECT_EQ(game->GetScenePercent(), s.all);
  }
  EXPECT_EQ(game->IsSceneSeen(7, 0), 0);
  EXPECT_EQ(game->GetSceneCharaPercent(-1), 0);
}

TEST_F(ServicesTest, WithoutASceneTableTheAnswersAreNeutral) {
  Start("a", {{"noSceneListFlag", "1"}});
  EXPECT_EQ(game->GetSceneCount(0), 1);
  EXPECT_EQ(game->GetMarkedSceneCount(0), 0);
  EXPECT_EQ(game->IsSceneSeen(0, 0), 0);
  EXPECT_EQ(game->IsSceneMarked(0, 0), 0);
  EXPECT_EQ(game->GetScenePercent(), 0);
  EXPECT_EQ(game->GetSceneCharaPercent(0), 0);
}

TEST_F(ServicesTest, MiniGameAreaNeedsTheAreaAndALeftPress) {
  Start("a", testsupport::WithScreensLeftOut({}, {40}));
  EXPECT_EQ(game->CheckMiniGameArea(10), 0);  // no minigame screen
  h.Stop();
  // The minigame screen's second area (index 1) lies under the mouse at (0, 0) on the message screen.
  miniGameSection = testsupport::XtxFromPairs({{"miniGameCheckNumber", "2"},
                                               {"miniGameCheckMode1", "printmessage"},
                                               {"miniGameCheckX1", "32"},
                                               {"miniGameCheckX2", "0"}});
  Start("a");
  EXPECT_EQ(game->CheckMiniGameArea(12), 0);
  EXPECT_EQ(game->IsMiniGameHover(), 0);
  EXPECT_EQ(game->CheckMiniGameArea(10), 0);  // hovering, not pressed
  EXPECT_EQ(game->IsMiniGameHover(), 1);
  EXPECT_EQ(game->GetMiniGameArea(), -1);
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, host::MK_RBUTTON, 0);
  EXPECT_EQ(game->CheckMiniGameArea(10), 0);
  game->WindowProc(nullptr, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0);
  EXPECT_EQ(game->CheckMiniGameArea(12), 0);
  EXPECT_EQ(game->CheckMiniGameArea(10), 1);
  EXPECT_EQ(game->GetMiniGameArea(), 1);
}

TEST_F(ServicesTest, CodecAnswerIsKeptUntilSetAgain) {
  Start("a");
  EXPECT_EQ(game->CheckCodec(), 0);
  game->SetCodecCheckResult(1);
  EXPECT_EQ(game->CheckCodec(), 1);
  EXPECT_EQ(game->CheckCodec(), 1);
  game->SetCodecCheckResult(-1);
  EXPECT_EQ(game->CheckCodec(), 0);
}

TEST_F(ServicesTest, MovieListEntriesCountFromOne) {
  h.Folder().Write("spt/movielist.xtx", "op,1\r\ned,2\r\n");
  Start("a");
  EXPECT_STREQ(game->GetMovieName(1), "op");
  EXPECT_STREQ(game->GetMovieName(2), "ed");
  for (int32_t n : {0, -1, 3, 5}) EXPECT_EQ(game->GetMovieName(n), nullptr) << n;
}

TEST_F(ServicesTest, NamedVariablesOfTheMusicRoomTheOptionButtonAndTheSaves) {
  // "オプションオフ" and "残り日数" after the special variables.
  const std::string optionOff = "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x83\x49\x83\x74";
  const std::string daysLeft = "\x8E\x63\x82\xE8\x93\xFA\x90\x94";
  const int32_t first = int32_t(testsupport::SpecialVariableNames().size());
  variableNames = testsupport::SpecialVariableTable() + optionOff + "\r\n" + daysLeft;
  Start("a", {{"optionOffVarFlag", "1"}, {"specialNumberForSaveSetFlag", "1"}});
  EXPECT_TRUE(h.BoxLines().empty()) << h.BoxLines().front();
  game->SetListenMusicVariables(2, 7);
  EXPECT_EQ(game->GetVariable(testsupport::SpecialVariableNumber("listenbgmmode")), 2);
  EXPECT_EQ(game->GetVariable(testsupport::SpecialVariableNumber("listenbgmnumber")), 7);
  EXPECT_EQ(game->GetOptionOffVariableNumber(), first);
  game->SetOptionOffVariable(0);
  EXPECT_EQ(game->GetVariable(first), 1);
  game->SetOptionOffVariable(1);
  EXPECT_EQ(game->GetVariable(first), 0);
  EXPECT_EQ(game->RefreshSpecialNumber(), 0);
  game->SetVariable(first + 1, 12);
  EXPECT_EQ(game->RefreshSpecialNumber(), 12);
}

TEST_F(ServicesTest, WithoutTheSwitchesTheSpecialNumberStaysThirty) {
  Start("a");
  EXPECT_EQ(game->GetOptionOffVariableNumber(), -1);
  game->SetVariable(5, 3);
  game->SetOptionOffVariable(0);
  EXPECT_EQ(game->GetVariable(5), 3);
  EXPECT_EQ(game->RefreshSpecialNumber(), 30);
}

TEST_F(ServicesTest, TheRunCounterCountsOncePerRunAndStopsBelowTheLimit) {
  file.SetSystemInt(sysfile::SystemField::kRunCount, 4);
  Start("a");
  game->CountPlay();
  game->CountPlay();
  EXPECT_EQ(game->GetPlayCount(), 5);
  game->ResetPlayCount();
  EXPECT_EQ(game->GetPlayCount(), 0);
  file.SetSystemInt(sysfile::SystemField::kRunCount, 0x7FFFFFFE);
  Start("a");
  game->CountPlay();
  EXPECT_EQ(game->GetPlayCount(), 0x7FFFFFFE);
}

TEST_F(ServicesTest, StartHandsTheHeroNamesAndSwitchesToTheWriterAndMakesThePicturePool) {
  const std::string family = CTextWriter::GetFamilyName(), given = CTextWriter::GetGivenName();
  file.SetHeroFamilyName("\x82\xA0");  // "あ"
  file.SetHeroGivenName("\x82\xA2");   // "い"
  Start("a");
  EXPECT_STREQ(CTextWriter::GetFamilyName(), "\x82\xA0");
  EXPECT_STREQ(CTextWriter::GetGivenName(), "\x82\xA2");
  CPicture* pooled = GetPoolPicture(3);
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(GetPoolPicture(3), pooled);
  h.Stop();
  EXPECT_EQ(GetPoolPicture(3), nullptr);
  CTextWriter::SetFamilyName(family.c_str());
  CTextWriter::SetGivenName(given.c_str());
}

TEST_F(ServicesTest, DebugModeSwitchesOnTheMissingPictureBox) {
  Start("a");
  game->SetDebugMode(1);
  EXPECT_EQ(IsMissingPictureMessageOn(), 1);
  CPicture picture;
  EXPECT_EQ(picture.LoadDWQ("nowhere"), 0);
  EXPECT_EQ(h.BoxLines(), (std::vector<std::string>{"LOAD DWQ ERROR File Not Found: nowhere"}));
  game->SetDebugMode(0);
  EXPECT_EQ(IsMissingPictureMessageOn(), 0);
}

TEST_F(ServicesTest, PictureRelays) {
  testsupport::DwqPicture sign;
  sign.width = 8;
  sign.height = 4;
  sign.pixels.assign(32, 0x00FF00);
  h.Folder().Write("dwq/sys/sign.dwq", testsupport::WriteDwq(sign));
  Start("a");
  // The cached sys picture, the same object each time.
  CPicture* picture = game->GetCachedPicture("sign", 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 8);
  EXPECT_EQ(game->GetCachedPicture("sign", 1), picture);
  // The exit fade picture takes the screen as it stands.
  FillScreen(10, 20, 30);
  EXPECT_EQ(game->CaptureExitPicture(), 1);
  CPicture* exit = game->GetFadePicture(0);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->GetPixels()[5 * 64 + 7] & 0xFFFFFF, 0x0A141Eu);
}

}  // namespace
