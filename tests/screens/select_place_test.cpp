// The place selection screen opened from a story in a game that makes it:
// which places are shown and may be chosen by the script variables, the
// chosen place written back as the story resumes, the pictures its buttons
// take, the characters standing at the places, and one frame's checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "host/scripted_input.h"
#include "screens/select_place.h"
#include "selection_game.h"
#include "ui/button.h"
#include "ui/button_group.h"
#include "ui/picture_pool.h"

namespace {

using screenstest::Pairs;
using screenstest::SelectionFixture;
using Values = std::vector<std::pair<std::string, int32_t>>;

constexpr uint32_t CellColour(int column, int row) { return 0x300000u * uint32_t(column + 1) + 0x30u * uint32_t(row + 1); }

class SelectPlace : public SelectionFixture {
 protected:
  // Three places in a row of buttons 80 x 40 at y 100, their variables
  // named after them; `more` adds keys.
  void Open(const Values& values, Pairs more = {}, testsupport::GameStart start = {}) {
    Pairs keys = {{"placeNumber", "3"}, {"selectedPlaceVarName", "place"}};
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i), p = "place" + n;
      keys.insert(keys.end(), {{p + "PrintX", std::to_string(100 + 200 * (i - 1))}, {p + "PrintY", "100"},
                               {p + "SizeX", "80"}, {p + "SizeY", "40"}, {p + "ClickTime", "1"},
                               {p + "Filename", "place_button"}, {"placeAppearVarName" + n, "appear" + n},
                               {"placeSelectOkVarName" + n, "ok" + n}, {"placeCharaVarName" + n, "chara" + n},
                               {"areaX" + n, std::to_string(100 + 200 * (i - 1))}, {"areaY" + n, "300"}});
    }
    for (const auto& [key, value] : more) {
      std::erase_if(keys, [&](const auto& k) { return k.first == key; });
      if (!value.empty()) keys.emplace_back(key, value);
    }
    WriteFolder({}, keys);
    screenstest::WritePicture(h.Folder(), "sys/place_button", 320, 40,
                              [](int x, int) { return 0x202020u * uint32_t(x / 80 + 1); });
    // Character 2 alone in four frames side by side; all characters in
    // columns with their frames below.
    screenstest::WritePicture(h.Folder(), "sys/ta_chara2", 128, 32, [](int x, int) { return CellColour(0, x / 32); });
    screenstest::WritePicture(h.Folder(), "sys/ta_allchara", 96, 64,
                              [](int x, int y) { return CellColour(x / 32, y / 32); });
    WriteStory(kPlaceCommand, values);
    Play(mode::kSelectPlace, 0, start);
    screen = dynamic_cast<CSelectPlace*>(game->GetModeClass(mode::kSelectPlace));
    ASSERT_NE(screen, nullptr);
  }
  CButton* Button(int32_t i) const { return screen->GetButtons()->GetButton(i); }
  void ClickPlace(int32_t i) { Click(140 + 200 * i, 120), h.RunFrames(1, 40); }
  CSelectPlace* screen = nullptr;
};

TEST_F(SelectPlace, TheVariablesDecideWhichPlacesAreShownAndMayBeChosen) {
  struct Case {
    const char* what;
    Pairs keys;
    Values values;
    std::vector<int> shown, enabled;
  };
  const std::vector<Case> cases = {
      {"appear", {{"placeAppearFlag", "1"}}, {{"appear1", 1}, {"appear2", 0}, {"appear3", 4}}, {1, 0, 1}, {1, 0, 1}},
      {"select", {{"selectFlag", "1"}}, {{"ok1", 0}, {"ok2", 1}, {"ok3", 1}}, {1, 1, 1}, {0, 1, 1}},
      {"characters only", {{"charaFlag", "1"}}, {{"chara1", 0}, {"chara2", 2}, {"chara3", 1}}, {1, 1, 1}, {0, 1, 1}},
      {"characters anywhere", {{"charaFlag", "1"}, {"charaOnlyFlag", "0"}}, {{"chara1", 0}}, {1, 1, 1}, {1, 1, 1}},
      // A place chosen by select but hidden by appear stays hidden; a
      // missing variable name reads as 32767.
      {"appear and select",
       {{"placeAppearFlag", "1"}, {"selectFlag", "1"}, {"placeSelectOkVarName3", ""}},
       {{"appear1", 0}, {"ok1", 1}, {"appear2", 1}, {"ok2", 0}, {"appear3", 1}},
       {0, 1, 1},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Stop();
    game = nullptr;
    Open(c.values, c.keys);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Button(i)->IsActive(), c.shown[size_t(i)]) << i;
      if (c.shown[size_t(i)]) {
        EXPECT_EQ(Button(i)->IsEnabled(), c.enabled[size_t(i)]) << i;
      }
      EXPECT_EQ(screen->IsPlaceEnabled(i), c.enabled[size_t(i)]) << i;
    }
  }
  // Characters are read only where the place is shown.
  h.Stop();
  game = nullptr;
  Open({{"appear2", 1}, {"chara1", 2}, {"chara2", 2}}, {{"placeAppearFlag", "1"}, {"charaFlag", "1"}});
  EXPECT_EQ(screen->GetCharaValue(0), -1);
  EXPECT_EQ(screen->GetCharaValue(1), 2);
  EXPECT_EQ(screen->IsEnabledFlag(1), 1);
}

TEST_F(SelectPlace, AClickWritesThePlaceAndTheStoryGoesOn) {
  Open({{"appear1", 1}, {"appear3", 1}, {"ok2", 1}, {"ok3", 1}}, {{"placeAppearFlag", "1"}, {"selectFlag", "1"}});
  // The hidden second place and the disabled first do not answer.
  ClickPlace(1);
  ClickPlace(0);
  EXPECT_EQ(game->GetCurrentMode(), mode::kSelectPlace);
  EXPECT_EQ(game->resumed, 0);
  EXPECT_EQ(Variable("place"), 0);
  ClickPlace(2);
  EXPECT_EQ(screen->GetChosenPlace(), 2);
  EXPECT_EQ(Variable("place"), 3);
  EXPECT_EQ(Variable("after"), 1);
  EXPECT_EQ(game->resumed, 1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
}

TEST_F(SelectPlace, AShortcutLeavesTheStoryPaused) {
  Open({});
  Key('M');
  EXPECT_EQ(game->GetCurrentMode(), mode::kSystemMenu);
  EXPECT_EQ(game->GetModeClass(mode::kSystemMenu)->GetReturnMode(), mode::kSelectPlace);
  EXPECT_EQ(game->resumed, 0);
  EXPECT_EQ(Variable("place"), 0);
}

// At once: without the screen's exit fade, which its answers do use.
TEST_F(SelectPlace, TheOptionButtonOpensTheSystemMenuAtOnce) {
  Open({}, {{"exitFadeOutType", "-1"}, {"exitFadeOutTime", "10"}});
  h.Folder().Write("init/optionButton.xtx",
                   testsupport::XtxFromPairs({{"optionButtonPrintX", "760"}, {"optionButtonPrintY", "10"},
                                              {"optionButtonSizeX", "30"}, {"optionButtonSizeY", "30"},
                                              {"optionButtonClickTime", "1"}, {"optionButtonPrintMode", "0"},
                                              {"optionButtonFilename", "option"}}));
  screenstest::WritePicture(h.Folder(), "sys/option", 120, 30, [](int, int) { return 0x808080u; });
  h.Stop();
  game = nullptr;
  Play(mode::kSelectPlace);
  Click(770, 20);
  h.RunFrames(1, 40);
  EXPECT_EQ(game->GetCurrentMode(), mode::kSystemMenu);
  EXPECT_EQ(game->GetModeClass(mode::kSystemMenu)->GetReturnMode(), mode::kSelectPlace);
  EXPECT_EQ(game->resumed, 0);
  EXPECT_EQ(Variable("place"), 0);
}

TEST_F(SelectPlace, TheButtonsTakeLayerBuffersFromThreeThenPoolPictures) {
  Open({}, {{"placeNumber", "15"}});
  for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(screen->GetButtons()->GetPicture(i), game->GetBufferPicture(3 + i)) << i;
  EXPECT_EQ(screen->GetButtons()->GetPicture(13), GetPoolPicture(0));
  EXPECT_EQ(screen->GetButtons()->GetPicture(14), GetPoolPicture(1));

  // With a back script drawing the layers, every button takes a pool picture.
  h.Stop();
  game = nullptr;
  WriteFolder({}, {{"placeNumber", "3"}, {"backScriptFlag", "1"}});
  game = &h.Start<screenstest::SelectionGame>();
  screen = dynamic_cast<CSelectPlace*>(game->GetModeClass(mode::kSelectPlace));
  ASSERT_NE(screen, nullptr);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(screen->GetButtons()->GetPicture(i), GetPoolPicture(i)) << i;
}

TEST_F(SelectPlace, CharactersStandAtTheirPlacesAnimated) {
  // Character 2 at the first place from its own picture: four frames of
  // three prints each, stopping on the last.
  Open({{"chara1", 2}, {"chara2", 0}, {"chara3", 0}},
       {{"charaFlag", "1"}, {"charaX", "10"}, {"charaY", "-20"}, {"charaAnimePattern", "4"},
        {"charaAnimeSpeed", "3"}, {"charaAnimeType", "2"}});
  EXPECT_STREQ(screen->GetCharaPicture(0)->GetName(), "sys\\ta_chara2");
  EXPECT_EQ(screen->GetCharaPosition(0).x, 110);
  EXPECT_EQ(screen->GetCharaPosition(0).y, 280);
  h.RunFrames(1, 40);
  const int32_t frame = screen->GetAnimation().GetFrame();
  EXPECT_LT(frame, 3);
  EXPECT_EQ(h.Pixel(120, 290), CellColour(0, frame));
  h.RunFrames(20, 40);
  EXPECT_EQ(screen->GetAnimation().GetFrame(), 3);
  EXPECT_EQ(h.Pixel(120, 290), CellColour(0, 3));
  EXPECT_EQ(h.Pixel(150, 290), uint32_t((150 * 3 + 290 * 5) & 0xFF) << 8) << "one cell wide: the background beside it";

  // All characters in one picture: character 2 is its second column.
  h.Stop();
  game = nullptr;
  Open({{"chara1", 0}, {"chara2", 2}, {"chara3", 3}}, {{"charaFlag", "1"}, {"allCharaFlag", "1"}});
  EXPECT_EQ(screen->GetCharaPicture(1), nullptr);
  EXPECT_EQ(h.Pixel(305, 305), CellColour(1, 0));
  EXPECT_EQ(h.Pixel(505, 305), CellColour(2, 0));
  EXPECT_NE(h.Pixel(105, 305), CellColour(0, 0)) << "no character at a place without one";
}

TEST_F(SelectPlace, OneFrameOfTheMapInTheWindow) {
  testsupport::GameStart start;
  start.window = true;
  Open({{"appear2", 0}, {"chara1", 2}, {"chara3", 1}},
       {{"placeAppearFlag", "1"}, {"charaFlag", "1"}, {"allCharaFlag", "1"}, {"charaPrintUpper", "0"}}, start);
  // The checksum of this frame as first drawn: background, the two shown
  // buttons and the characters under them.
  const uint64_t sum = host::ScreenChecksum(h.ScreenPixels(), 800, 600);
  EXPECT_EQ(sum, 12845027273667197733u);
  const std::vector<uint32_t> shown = h.ShownPixels();
  ASSERT_EQ(shown.size(), size_t(800 * 600));
  EXPECT_EQ(host::ScreenChecksum(shown.data(), 800, 600), sum);
}

}  // namespace
