// Redrawing a part of the screen from the picture of what lies under it: the
// rectangle is copied from the same place of the background picture (no
// mask) and added to the update list. Without a picture only the update
// rectangle is added.
#pragma once

#include <cstdint>

class CPicture;

void RestoreRect(CPicture* background, int32_t x, int32_t y, int32_t width, int32_t height);
