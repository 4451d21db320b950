// The numbered system settings as words of the system file's settings block,
// the music switch, and the percentage rule of the seen counts.
#include <gtest/gtest.h>

#include "script_game.h"
#include "support/game_harness.h"

using coretest::ScriptGame;
using testsupport::GameHarness;

namespace {

// Starts a game with the given configuration keys and empties its trace, so that a test sees just
// the calls it causes itself. The first two tests check numbered settings against raw words of the
// file, so a wrong offset can't hide behind a matching read and write. The percentage rule needs
// no game.
struct SettingsTest : ::testing::Test {
  GameHarness h;
  ScriptGame* Start(std::vector<std::pair<std::string, std::string>> keys = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder(), keys);
    ScriptGame* game = &h.Start<ScriptGame>();
    game->trace.clear();
    return game;
  }
};

TEST_F(SettingsTest, SettingsMapOntoTheirWords) {
  ScriptGame* game = Start({{"soundVoiceVolumeNotUse", "0"}});
  struct Case {
    int32_t setting, offset;
  };
  // The blocks from 300 and 400 take four bytes a setting: 315 lies at 1792 + 15 * 4 = 1852, and
  // 400 follows at 1856.
  const Case cases[] = {{2, 140},   {4, 84},    {6, 164},   {100, 176}, {101, 184}, {102, 180},
                        {103, 188}, {104, 212}, {105, 136}, {201, 200}, {202, 196}, {203, 204},
                        {204, 216}, {300, 1792}, {315, 1852}, {400, 1856}, {415, 1916}};
  // Each setting gets its own nonzero value, so two settings sharing a word would show.
  int32_t value = 11;
  for (const Case& c : cases) {
    game->SetSystemSetting(c.setting, value);
    EXPECT_EQ(game->file.GetSystemDataWord(c.offset), value) << c.setting;
    EXPECT_EQ(game->GetSystemSetting(c.setting), value) << c.setting;
    ++value;
  }
  // Numbers without a field neither read nor write.
  for (int32_t n : {-1, 0, 7, 106, 316, 416, 100000}) {
    game->SetSystemSetting(n, 5);
    EXPECT_EQ(game->GetSystemSetting(n), 0) << n;
  }
}

TEST_F(SettingsTest, MovieAndVoiceChannelSettingsFollowOthers) {
  ScriptGame* game = Start({{"movieVolumeNotUse", "2"}, {"soundVoiceVolumeNotUse", "1"}});
  game->file.SetSystemDataWord(184, 70);  // sound-effect volume
  game->file.SetSystemDataWord(200, 1);   // sound effects on
  game->file.SetSystemDataWord(180, 40);  // voice volume
  // Setting 103's own word differs from 70, so the read below tells which word was used.
  game->file.SetSystemDataWord(188, 9);
  EXPECT_EQ(game->GetSystemSetting(103), 70);
  EXPECT_EQ(game->GetSystemSetting(203), 1);
  EXPECT_EQ(game->GetSystemSetting(104), 40);
  game->SetSystemSetting(103, 3);  // not stored while it follows another
  EXPECT_EQ(game->file.GetSystemDataWord(188), 9);
  EXPECT_EQ(game->file.GetSystemDataWord(184), 70);
}

TEST_F(SettingsTest, MusicSwitchResumesTheRememberedMusic) {
  ScriptGame* game = Start();
  game->file.SetSystemDataWord(192, 0);
  const int32_t music[] = {4, 1};
  game->SystemCommand(0x33330007, 2, music);  // music off: only remembered
  game->SetSystemSetting(200, 1);
  // Switching off stops the music but doesn't forget it: 3 is still the one to restore.
  game->SetSystemSetting(200, 0);
  EXPECT_EQ(game->GetMusicToRestore(), 3);
  EXPECT_EQ(game->trace, (std::vector<std::string>{"0 command 33330007 2", "0 music 3 1", "0 stopMusic -1"}));
}

TEST(Percent, NoneAndAllAreExact) {
  struct Case {
    int64_t seen, total;
    int32_t expected;
  };
  // Fractions are cut, so 999 of 1000 gives 99, but 1 of 1000 is raised from 0 to 1. With a total
  // of 0, 3 seen gives 100 and 0 seen gives 0.
  for (const Case c : {Case{0, 10, 0}, Case{1, 1000, 1}, Case{5, 10, 50}, Case{999, 1000, 99}, Case{1000, 1000, 100},
                       Case{3, 0, 100}, Case{0, 0, 0}, Case{199, 200, 99}}) {
    EXPECT_EQ(CCommonGame::Percent(c.seen, c.total), c.expected) << c.seen << "/" << c.total;
  }
}

}  // namespace
