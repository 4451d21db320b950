// The drawing of the demo's pictures shared by its generators: colours,
// blank pictures and filled boxes.
#pragma once

#include <cstdint>

#include "support/dwq_writer.h"

namespace demo {

// A colour of three channels, each held to 0..255.
uint32_t Rgb(int r, int g, int b);
// A picture of one colour; a masked one starts fully transparent.
testsupport::DwqPicture Blank(int width, int height, bool masked, uint32_t colour = 0);
// Fills x0..x1-1 by y0..y1-1, clipped to the picture; its mask as well where
// it has one.
void Box(testsupport::DwqPicture& p, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t alpha = 255);

}  // namespace demo
