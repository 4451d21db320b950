// The one place where the shell gets its game object: the product's game,
// built from the engine's. Null when no game could be created.
#pragma once

class CCommonGame;
class CSystemFile;

CCommonGame* CreateGameObject(CSystemFile* systemFile);
