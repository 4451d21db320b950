// The back-script runner: its waits counted call by call, the end with and
// without the loop flag, what it draws, bad scripts that never stop the game,
// and a back script running behind a screen while the main script runs.
#include <gtest/gtest.h>

#include "core/back_script.h"
#include "core/common_general.h"
#include "core/script_codes.h"
#include "core/script_machine.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using namespace testsupport::sx;

namespace {

// A game that notes what the back script has it draw.
class DrawingGame : public CGame {
 public:
  using CGame::CGame;
  std::vector<std::string> log;
  void DrawLayers(int32_t pass) override { log.push_back("layers " + std::to_string(pass)); }
  void AdvanceLayerTime(int32_t frames) override { log.push_back("advance " + std::to_string(frames)); }
  void DrawStoredTransition(int32_t step) override { log.push_back("transition " + std::to_string(step)); }
};

// A screen whose settings (init\back.xtx) name a back script.
class BackScreen : public CCommonGeneral {
 public:
  explicit BackScreen(CCommonGame* game) : CCommonGeneral(game) {
    LoadSettings("back", 64);
    LoadBackScriptSettings();
  }
  int32_t Calc() override { return -1; }
  int32_t Print() override {
    PrintBackground();
    return 0;
  }
  void Init() override {}
};

struct BackScriptTest : ::testing::Test {
  GameHarness h;
  DrawingGame* game = nullptr;
  // spt\project.xtx lists sys and bs; the back script is spt\bs.spt.
  void Start(const ScriptAssembler& bs, const ScriptAssembler* sys = nullptr) {
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("spt/project.xtx", "sys\r\nbs\r\n");
    h.Folder().Write("spt/bs.spt", bs.Build());
    if (sys) h.Folder().Write("spt/sys.spt", sys->Build());
    game = &h.Start<DrawingGame>();
    game->SetBackScriptFlag(1);
  }
};

}  // namespace

TEST_F(BackScriptTest, ACountDownWaitHoldsTheScriptForItsFrames) {
  ScriptAssembler bs;
  bs.Expression(Compound(Var(300), '+', Num(1)));
  bs.CountDownWait(30);
  bs.Expression(Compound(Var(301), '+', Num(1)));
  bs.EndSubScript();
  Start(bs);

  ASSERT_EQ(game->LoadBackScript("bs"), 1);
  EXPECT_EQ(game->GetBackScript()->GetScriptNumber(), 1);
  EXPECT_EQ(game->GetVariable(300), 1);
  int calls = 0;
  while (game->GetVariable(301) == 0 && calls < 100) {
    EXPECT_EQ(game->RunBackScript(0), calls == 29 ? 1 : 0);
    ++calls;
  }
  EXPECT_EQ(calls, 30);  // the records after the wait run in the 30th call
  // Without the loop flag the end stays the end.
  EXPECT_EQ(game->RunBackScript(0), 1);
  EXPECT_EQ(game->RunBackScript(0), 1);
  EXPECT_EQ(game->GetVariable(300), 1);
  EXPECT_EQ(game->GetVariable(301), 1);

  // Asking again for the loaded script does not load it anew: its forced
  // looping step goes on from the end, back to word 0.
  EXPECT_EQ(game->LoadBackScript("bs"), 1);
  EXPECT_EQ(game->GetVariable(300), 2);
  EXPECT_EQ(game->GetVariable(301), 1);
}

TEST_F(BackScriptTest, WithTheLoopFlagTheEndStartsAgainInTheSameStep) {
  ScriptAssembler bs;
  bs.Expression(Compound(Var(300), '+', Num(1)));
  bs.EndSubScript();
  Start(bs);

  ASSERT_EQ(game->LoadBackScript("bs"), 1);  // a forced looping step: the end and once more
  EXPECT_EQ(game->GetVariable(300), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game->RunBackScript(1), 0);
  EXPECT_EQ(game->GetVariable(300), 5);
  EXPECT_EQ(game->RunBackScript(0), 1);
  EXPECT_EQ(game->GetVariable(300), 5);
  game->ResetBackScript();  // from word 0 to the end again in one step
  EXPECT_EQ(game->RunBackScript(0), 1);
  EXPECT_EQ(game->GetVariable(300), 6);
}

TEST_F(BackScriptTest, WaitsDrawTheLayersOrTheStoredTransition) {
  ScriptAssembler bs;
  bs.CountDownWait(0);  // drawn at once, and the script is not held
  bs.Expression(Compound(Var(301), '+', Num(1)));
  bs.CountDownWait(2);
  bs.CountUpWait({7, 3});
  bs.Expression(Compound(Var(302), '+', Num(1)));
  bs.EndSubScript();
  Start(bs);

  ASSERT_EQ(game->LoadBackScript("bs"), 1);
  EXPECT_EQ(game->log, (std::vector<std::string>{"layers 0", "layers 1", "advance 1"}));
  EXPECT_EQ(game->GetVariable(301), 1);  // on in the same step, to the wait of 2
  game->log.clear();
  game->PrintBackScript();
  EXPECT_EQ(game->log, (std::vector<std::string>{"layers 0", "layers 1", "advance 1"}));

  EXPECT_EQ(game->RunBackScript(0), 0);  // the second count-down frame
  game->log.clear();
  game->RunBackScript(0);  // on to the count-up wait: the layers drawn for its start
  EXPECT_EQ(game->log, (std::vector<std::string>{"layers 0", "layers 1"}));
  EXPECT_EQ(game->GetStoredTransitionPattern(), 7);
  EXPECT_EQ(game->GetStoredTransitionLength(), 3);
  std::vector<std::string> steps;
  for (int i = 0; i < 3 && game->GetVariable(302) == 0; ++i) {
    game->log.clear();
    game->PrintBackScript();
    steps.push_back(game->log.at(0));
    game->RunBackScript(0);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"transition 1", "transition 2", "transition 3"}));
  EXPECT_EQ(game->GetVariable(302), 1);
}

TEST_F(BackScriptTest, LateFramesAdvanceTheWaitByTheSkipLevel) {
  ScriptAssembler bs;
  bs.CountDownWait(10);
  bs.Expression(Compound(Var(301), '+', Num(1)));
  bs.EndSubScript();
  Start(bs);
  game->GetFrameSkip().SetAdjustStep(1);

  ASSERT_EQ(game->LoadBackScript("bs"), 1);  // 9 frames left
  int calls = 0;
  while (game->GetVariable(301) == 0 && calls < 20) {
    game->GetFrameSkip().AddFrameTime(200);  // frames of 200 ms at 50 ms: level 2 from the second
    game->RunBackScript(0);
    game->GetFrameSkip().EndFrame();
    ++calls;
  }
  // Frames advanced 1, 2, 2, 2, 2 take the 9 left.
  EXPECT_EQ(calls, 6);
}

TEST_F(BackScriptTest, BadBackScriptsNeverStopTheGame) {
  ScriptAssembler good;
  good.Expression(Compound(Var(300), '+', Num(1)));
  good.CountDownWait(1);
  good.EndSubScript();
  std::vector<uint8_t> truncated = good.Build();
  truncated.resize(truncated.size() / 2);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool write;
    int load;
  } cases[] = {
      {"absent", {}, false, 0},                    // not in the project table
      {"nofile", {}, false, 1},                    // in the table, not on disk
      {"garbage", std::vector<uint8_t>(999, 0x5A), true, 1},
      {"cut", truncated, true, 1},
      {"empty", {}, true, 1},
  };
  for (const auto& c : cases) {
    GameHarness local;
    testsupport::WriteMinimalGameFiles(local.Folder());
    local.Folder().Write("spt/project.xtx", "sys nofile garbage cut empty");
    if (c.write) local.Folder().Write(std::string("spt/") + c.name + ".spt", c.file);
    DrawingGame& g = local.Start<DrawingGame>();
    g.SetBackScriptFlag(1);
    EXPECT_EQ(g.LoadBackScript(c.name), c.load) << c.name;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.RunBackScript(1), 0) << c.name;
    g.PrintBackScript();
    local.RunFrames(2);
    if (c.load == 0) {
      EXPECT_EQ(local.BoxLines(), (std::vector<std::string>{"LOAD BACK SCRIPT ERROR: absent"}));
      EXPECT_EQ(g.GetBackScript()->GetScriptNumber(), -1);
    }
  }
}

TEST_F(BackScriptTest, RunsBehindAScreenWhileTheMainScriptRuns) {
  ScriptAssembler bs;  // looping: one step every second frame
  bs.Expression(Compound(Var(300), '+', Num(1)));
  bs.CountDownWait(2);
  bs.EndSubScript();
  ScriptAssembler sys;  // copies the back script's counter once a frame
  const int32_t loop = sys.NewLabel();
  sys.Bind(loop);
  sys.Expression(Set(Var(310), Var(300) * Num(10)));
  sys.UserCommand(1, {});
  sys.Goto(loop);
  h.Folder().Write("init/back.xtx", testsupport::XtxFromPairs({{"backScriptFlag", "1"}, {"backScriptName", "bs"}}));
  Start(bs, &sys);

  game->NewGame(0, 0, -1, 0);
  game->SetModeClass(60, new BackScreen(game));
  game->SetNextMode(60);
  game->ChangeMode();  // the screen starts: its back script loads and takes its first step
  EXPECT_EQ(game->GetVariable(300), 1);
  std::vector<int32_t> back, main;
  for (int f = 0; f < 5; ++f) {
    game->SetScriptRunFlag(1);
    h.RunFrames(1);
    back.push_back(game->GetVariable(300));
    main.push_back(game->GetVariable(310));
  }
  EXPECT_EQ(back, (std::vector<int32_t>{1, 2, 2, 3, 3}));
  EXPECT_EQ(main, (std::vector<int32_t>{10, 20, 20, 30, 30}));
  EXPECT_EQ(game->GetBackScriptFlag(), 1);
}
