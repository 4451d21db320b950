// Scene replay: the chosen scene's parts run one after the other from their
// labels on the level-1 machine, the gallery comes back after the last one,
// and a scene whose label is missing does not start.
#include <gtest/gtest.h>

#include "core/common_general.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/scene_table_writer.h"
#include "support/script_assembler.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;

namespace {

constexpr int32_t kSceneGalleryMode = 18;

class GalleryScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int32_t Calc() override { return -1; }
  int32_t Print() override { return 0; }
  void Init() override { ++entered; }
  int entered = 0;
};

struct ReplayTest : ::testing::Test {
  GameHarness h;
  CGame* game = nullptr;
  GalleryScreen* gallery = nullptr;

  // The scene script "replay" (number 1): label n sets variable 300 + n; the
  // first part waits on a message before it ends.
  void Start(const std::vector<testsupport::SceneGroup>& scenes) {
    // The gallery stands in for the game's own, which is left out.
    testsupport::WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({}, {kSceneGalleryMode}));
    h.Folder().Write("spt/project.xtx", "sys\r\nreplay\r\n");
    h.Folder().Write("spt/scene.dat", testsupport::SceneTableBytes(scenes));
    ScriptAssembler a;
    std::vector<int32_t> labels;
    for (int n = 0; n < 3; ++n) labels.push_back(a.NewLabel());
    for (int n = 0; n < 3; ++n) {
      a.Bind(labels[size_t(n)]);
      a.Expression(Set(Var(300 + n), Var(300 + n) + Num(1)));
      if (n == 0) a.Message("\x82\xA0", 1);
      a.EndReplayedScene();
    }
    h.Folder().Write("spt/replay.spt", a.Build());
    game = &h.Start<CGame>();
    gallery = new GalleryScreen(game);
    ASSERT_EQ(game->SetModeClass(kSceneGalleryMode, gallery), 1);
  }
  void Choose(int32_t chara, int32_t scene) {
    game->SetCurrentSceneChara(chara);
    game->SetCurrentScene(scene);
    game->SetSceneReplayMode(1);
  }
};

TEST_F(ReplayTest, PartsRunInTurnAndTheGalleryComesBack) {
  // Scene 0 has the parts at labels 0 and 1; scene 1 the one at label 2.
  Start({{{1, {1, 2}}, {1, {3}}}});
  Choose(0, 0);
  ASSERT_EQ(game->StartSceneReplay(), 1);
  EXPECT_EQ(game->GetScriptLevel(), 1);
  EXPECT_EQ(game->GetScriptNumber(1), 1);
  EXPECT_EQ(game->GetScriptRunFlag(), 1);
  h.RunFrames(1);  // the first part stops at its message
  EXPECT_EQ(game->GetVariable(300), 1);
  EXPECT_EQ(game->GetVariable(301), 0);
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  game->SetScriptRunFlag(1);  // as a click on the message would
  h.RunFrames(1);
  EXPECT_EQ(game->GetVariable(300), 1);
  EXPECT_EQ(game->GetVariable(301), 1);
  EXPECT_EQ(game->GetVariable(302), 0);  // the other scene's part
  EXPECT_EQ(game->GetScriptRunFlag(), 0);
  EXPECT_EQ(game->GetCurrentMode(), kSceneGalleryMode);
  EXPECT_EQ(gallery->entered, 1);
  EXPECT_TRUE(h.BoxLines().empty());
}

TEST_F(ReplayTest, ScenesThatCannotStart) {
  const std::string box =
      "ERROR: \x83V\x81[\x83\x93\x94\xD4\x8D\x86\x82\xAA\x95\xCF\x82\xA9\x81"
      "A\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x81"
      "A\x83R\x83\x93\x83p\x83"
      "C\x83\x8B\x82\xB5\x82\xBDscrivo\x82\xAA\x8C\xC3\x82\xA2\x82\xDD\x82\xBD\x82\xA2\x82\xC5\x82\xB7\x82\xC9\x82\xE1";
  struct Case {
    const char* name;
    int32_t chara, scene;
  };
  // Scene 0's label 9 is not in the script; scene 1's script number has no
  // name in the project table; character 3 and scene 5 do not exist.
  const Case cases[] = {{"missing label", 0, 0}, {"unnamed script", 0, 1}, {"no such character", 3, 0},
                        {"no such scene", 0, 5}};
  Start({{{1, {10}}, {7, {1}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Boxes().boxes.clear();
    Choose(c.chara, c.scene);
    EXPECT_EQ(game->StartSceneReplay(), 0);
    ASSERT_FALSE(h.BoxLines().empty());
    EXPECT_EQ(h.BoxLines().back(), box);
    EXPECT_EQ(game->GetScriptLevel(), 0);
    EXPECT_EQ(game->GetScriptRunFlag(), 0);
  }
}

}  // namespace
