#include "product/game.h"

CGame::CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
             int32_t colorDepth)
    : CCommonGame(window, systemFile, screenWidth, screenHeight, colorDepth) {}

CGame::~CGame() = default;
