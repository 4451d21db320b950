// What the gallery tests (CG and scene) build their screens from: pictures
// drawn by a colour function with a whole mask, and the back and page
// buttons' keys.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/dwq_writer.h"
#include "support/game_folder_fixture.h"

namespace screenstest {

// Writes the picture at path (under the game folder) with colour(x, y, base)
// at each pixel.
inline void WritePicture(const testsupport::TempGameFolder& folder, const std::string& path, int w, int h,
                         uint32_t (*colour)(int x, int y, uint32_t base), uint32_t base = 0) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.pixels.push_back(colour(x, y, base));
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write(path, testsupport::WriteDwq(dwq));
}
inline uint32_t Solid(int, int, uint32_t base) { return base; }
// A colour that changes from pixel to pixel, so that a part drawn in the
// wrong place or not restored shows.
inline uint32_t Shade(int x, int y, uint32_t) { return uint32_t((x * 7 + y * 13) & 0x3F3F); }

// The screens' backgrounds (Shade, 800 x 600) and the pictures of their
// buttons (grey strips 800 x 40), by name in dwq\sys.
inline void WriteGalleryPictures(const testsupport::TempGameFolder& folder,
                                 std::initializer_list<const char*> backgrounds,
                                 std::initializer_list<const char*> buttons) {
  for (const char* name : backgrounds) WritePicture(folder, std::string("dwq/sys/") + name + ".dwq", 800, 600, Shade);
  for (const char* name : buttons)
    WritePicture(folder, std::string("dwq/sys/") + name + ".dwq", 800, 40, Solid, 0x808080);
}

// The back button at (700, 540), the page buttons at (600, 540) and (640, 540).
inline const std::vector<std::pair<std::string, std::string>> kGalleryControls = {
    {"backPrintX", "700"}, {"backPrintY", "540"}, {"backSizeX", "60"},  {"backSizeY", "30"},
    {"backClickTime", "1"}, {"upPrintX", "600"},  {"upPrintY", "540"},  {"downPrintX", "640"},
    {"downPrintY", "540"},  {"upSizeX", "30"},    {"upSizeY", "30"},    {"upClickTime", "1"}};

}  // namespace screenstest
