/*
 * Hands input to the game by calling its window procedure directly, so each message is handled
 * before the call returns and none waits in a queue.
 */
#include "support/player_input.h"

#include "core/common_game.h"

namespace testsupport {

void SendClick(CCommonGame* game, FakeSystemMouse& mouse, int x, int y, uint32_t down, uint32_t up) {
  mouse.MoveTo(x, y);
  game->WindowProc(nullptr, down, 0, host::MakeLParam(x, y));
  game->WindowProc(nullptr, up, 0, host::MakeLParam(x, y));
}

void SendKey(CCommonGame* game, int key) { game->WindowProc(nullptr, host::WM_KEYDOWN, host::WPARAM(key), 0); }

void SendWheel(CCommonGame* game, int notches) {
  // The turn sits in the high word as a signed 16-bit number: with a delta of 120, one notch back
  // is 0xFF88.
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(notches * host::WHEEL_DELTA)) << 16, 0);
}

}  // namespace testsupport
