// A table to play the minigames on without the screen around them: an
// 800 x 600 screen buffer, the mouse and keyboard of one frame, the manager
// and three plain pictures of their own colours. Frames run the manager's
// calc and print as the minigame screen does; clicks are pressed for one frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/random.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_base.h"
#include "minigames/mini_game_manager.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

namespace minigametest {

// Colours of the three shared pictures and of the canvas.
constexpr uint32_t kPicture0 = 0x00102030, kPicture1 = 0x00A0B0C0, kPicture2 = 0x00405060;

inline void Fill(CPicture& p, uint32_t colour) {
  uint32_t* px = p.GetPixels();
  for (int64_t i = 0; i < int64_t(p.GetWidth()) * p.GetHeight(); ++i) px[i] = colour;
}

class MiniGameTable : public ::testing::Test {
 protected:
  static constexpr int kW = 800, kH = 600;

  MiniGameTable() {
    const uint32_t colours[3] = {kPicture0, kPicture1, kPicture2};
    for (int k = 0; k < 3; ++k) {
      pictures_[k] = std::make_unique<CPicture>(kW, kH, 0);
      Fill(*pictures_[k], colours[k]);
      manager_.SetPicture(pictures_[k].get(), k);
    }
    background_ = std::make_unique<CPicture>(kW, kH, 0);
    spare_ = std::make_unique<CPicture>(kW, kH, 0);
    manager_.SetScreenPictures(background_.get(), spare_.get());
  }
  ~MiniGameTable() override { base::ScriptRandom({}); }

  // Adds a game of the type and makes it current.
  template <class Game>
  Game* Add(int32_t type) {
    EXPECT_EQ(manager_.AddGame(type), 1);
    manager_.SetCurrent(manager_.GetCount() - 1);
    return dynamic_cast<Game*>(manager_.GetGame(manager_.GetCount() - 1));
  }
  // Starts the current game with these values first from the random generator.
  void Start(std::vector<int> randomValues = {}) {
    base::ScriptRandom(std::move(randomValues));
    manager_.Start();
  }
  // One frame: the game's calc and print; answers the sound request.
  int32_t Frame() {
    ResetUpdateRects();
    manager_.Calc();
    const int32_t sound = manager_.GetSoundRequest();
    manager_.Print();
    mouse_.EndFrame();
    return sound;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void MoveTo(int32_t x, int32_t y) { mouse_.SetPosition(x, y); }
  // A press of the button at (x, y) and its release after the frame.
  int32_t Click(int32_t x, int32_t y, int button = CMouseState::kLeft) {
    mouse_.SetPosition(x, y);
    mouse_.SetButton(button, 1);
    const int32_t sound = Frame();
    mouse_.SetButton(button, 0);
    return sound;
  }
  uint32_t ScreenAt(int x, int y) const { return GetScreenPixels()[size_t(y) * kW + size_t(x)]; }

  CScreenBuffer screen_{kW, kH};
  CMouseState mouse_;
  CKeyboardState keyboard_;
  CInputState input_{&mouse_, &keyboard_};
  CMiniGameManager manager_{&input_, 32};
  std::unique_ptr<CPicture> pictures_[3];
  std::unique_ptr<CPicture> background_, spare_;
};

}  // namespace minigametest
