// The picture stored with a save: the screen's top-left 800 x 600 pixels
// shrunk to 132 x 100 by averaging 6 x 6 blocks (the 4 columns at each side
// left out).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kThumbnailWidth = 132;
constexpr int32_t kThumbnailHeight = 100;
constexpr size_t kThumbnailPixels = size_t(kThumbnailWidth) * kThumbnailHeight;

// screen holds width x height pixels in rows of width; out holds outPixels.
// 1 made; 0 (nothing written) when a pointer is null, the screen is smaller
// than 800 x 600 or out holds fewer than 132 x 100 pixels.
int MakeSaveThumbnail(const uint32_t* screen, int32_t width, int32_t height, uint32_t* out, size_t outPixels);
