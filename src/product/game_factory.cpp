/*
 * Gives the shell its game as a CGame behind the engine's base type, null without memory.
 */
#include "core/game_factory.h"

#include <new>

#include "product/game.h"

CCommonGame* CreateGameObject(host::Window* window, CSystemFile* systemFile, int32_t screenWidth,
                              int32_t screenHeight, int32_t colorDepth) {
  return new (std::nothrow) CGame(window, systemFile, screenWidth, screenHeight, colorDepth);
}
