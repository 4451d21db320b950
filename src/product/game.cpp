#include "product/game.h"

#include "host/game_folder.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"

CGame::CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
             int32_t colorDepth)
    : CCommonGame(window, systemFile, screenWidth, screenHeight, colorDepth) {
  if (IsDebugMode()) SetDebugMode(1);
  CreateScreenParts();
}

CGame::~CGame() = default;

int CGame::IsDebugMode() { return host::GameFileExists("debug528.txt") ? 1 : 0; }
