#include "core/game_factory.h"

// The game object is not part of the build yet: the shell reports that no
// game could be created and stops after its start-up checks.
CCommonGame* CreateGameObject(CSystemFile*) { return nullptr; }
