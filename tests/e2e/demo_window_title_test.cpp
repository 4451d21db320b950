// The demo's name as the player reads it, in each of the two programs: in
// the window's title bar (the title the window system holds, decoded from
// the build's encoding) and in the caption of a start-up check's box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "game_run.h"
#include "host/instance_lock.h"
#include "support/game_folder_fixture.h"

namespace {

struct Build {
  const char* name;
  const char* program;
  demo::Language language;
  const char* title;  // UTF-8
};

// ハルとユキの散歩
constexpr char kJapaneseTitle[] =
    "\xE3\x83\x8F\xE3\x83\xAB\xE3\x81\xA8\xE3\x83\xA6\xE3\x82\xAD\xE3\x81\xAE\xE6\x95\xA3\xE6\xAD\xA9";
// 小春和小雪的散步
constexpr char kChineseTitle[] =
    "\xE5\xB0\x8F\xE6\x98\xA5\xE5\x92\x8C\xE5\xB0\x8F\xE9\x9B\xAA\xE7\x9A\x84\xE6\x95\xA3\xE6\xAD\xA5";

class DemoWindowTitle : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override { ASSERT_TRUE(demo::WriteDemoGame(folder.Root(), GetParam().language)); }
  e2e::RunOptions Options() const {
    e2e::RunOptions options;
    options.program = GetParam().program;
    options.timeLimitSeconds = 600;
    return options;
  }
  testsupport::TempGameFolder folder;
};

TEST_P(DemoWindowTitle, TheTitleBarShowsTheDemosName) {
  const e2e::GameRun run = e2e::RunGame(folder.Root(), "frames 30; 1 title; 30 title", Options());
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.titles.size(), 2u);
  EXPECT_EQ(run.titles.at(1), GetParam().title);
  EXPECT_EQ(run.titles.at(30), GetParam().title);
}

// While another copy holds the folder, the start is refused with a box that
// bears the demo's name as its caption.
TEST_P(DemoWindowTitle, TheSecondCopysBoxBearsTheDemosName) {
  host::InstanceLock running;
  ASSERT_EQ(running.Acquire("QVXCommonGameByPalmo", 0), host::InstanceLock::Result::kAcquired);
  const e2e::GameRun refused = e2e::RunGame(folder.Root(), "frames 3; 1 title", Options());
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_TRUE(refused.titles.empty()) << "a refused copy opens no window";
  const std::vector<uint8_t> said = folder.Read("stderr.txt");
  const std::string text(said.begin(), said.end());
  EXPECT_NE(text.find("[" + std::string(GetParam().title) + "] "), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Builds, DemoWindowTitle,
                         ::testing::Values(Build{"sjis", GAME_SJIS_PATH, demo::Language::kJapanese, kJapaneseTitle},
                                           Build{"gb", GAME_GB_PATH, demo::Language::kChinese, kChineseTitle}),
                         [](const ::testing::TestParamInfo<Build>& build) { return std::string(build.param.name); });

}  // namespace
