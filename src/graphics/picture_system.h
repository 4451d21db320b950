// The picture system's shared state: the pack-level setting, the loaded pack
// indexes, the JPEG decoder and the debug switch for missing pictures. Created
// and freed with the screen buffer.
#pragma once

// Number of picture-pack levels (the game's "dwqPackLevel"; 0 = no packs),
// held to 0..100.
// Takes effect at the next InitPictureSystem.
void SetPicturePackLevelCount(int count);
int GetPicturePackLevelCount();

// On: a picture that no pack and no folder holds shows a message box.
void SetMissingPictureMessage(int on);
int IsMissingPictureMessageOn();

void InitPictureSystem();
void ShutdownPictureSystem();
