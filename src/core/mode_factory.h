// The factory of the engine's screens: the screen object of an engine mode
// number, made for the game that owns it. The product defines it, since it
// names every screen class and the minigames, which core never includes.
#pragma once

#include <cstdint>

class CCommonGame;
class CCommonGeneral;

// A new screen for the mode, or null for a number without an engine screen.
CCommonGeneral* CreateEngineScreen(CCommonGame* game, int32_t mode);
