// The one place where the shell gets its game object: the product's game,
// built from the engine's, for the window and screen size the shell opened.
// Null when no game could be created.
#pragma once

#include <cstdint>

#include "host/window_messages.h"

class CCommonGame;
class CSystemFile;

CCommonGame* CreateGameObject(host::Window* window, CSystemFile* systemFile, int32_t screenWidth,
                              int32_t screenHeight, int32_t colorDepth);
