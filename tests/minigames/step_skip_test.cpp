// Every game with animated steps: a click after the first frame of a step
// takes it to its end at once, while frames without a click count it up.
#include <gtest/gtest.h>

#include "minigames/card_game.h"
#include "minigame_table.h"

namespace {

class StepSkip : public minigametest::MiniGameTable, public ::testing::WithParamInterface<int32_t> {};

TEST_P(StepSkip, AClickAfterTheFirstFrameFinishesTheDeal) {
  manager_.AddGame(GetParam());
  manager_.SetCurrent(0);
  auto* game = dynamic_cast<CCardGame*>(manager_.GetGame(0));
  ASSERT_NE(game, nullptr);
  Start();
  ASSERT_NE(game->GetState(), CCardGame::kIdle);
  EXPECT_EQ(game->GetCounter(), 0);
  Frames(2);
  EXPECT_EQ(game->GetCounter(), 2);
  Click(1, 599, CMouseState::kRight);
  EXPECT_EQ(game->GetState(), CCardGame::kIdle);
  // Without the click the same step runs its whole length.
  Start();
  const int32_t frames = game->GetStepFrames();
  Frames(frames - 1);
  EXPECT_NE(game->GetState(), CCardGame::kIdle);
  Frame();
  EXPECT_EQ(game->GetState(), CCardGame::kIdle);
}

// Golf, pyramid, pairs.
INSTANTIATE_TEST_SUITE_P(CardGames, StepSkip, ::testing::Values(7, 6, 5));

}  // namespace
