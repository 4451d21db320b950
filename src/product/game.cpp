#include "product/game.h"

#include "parts/message_window.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"

CGame::CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
             int32_t colorDepth)
    : CCommonGame(window, systemFile, screenWidth, screenHeight, colorDepth) {
  CreateScreenParts();
}

CGame::~CGame() = default;
