/*
 * Builds small coded pictures and writes them into a test's game folder, and reads the screen back
 * to tell which sheet rows an effect drew. A sheet pixel carries the sheet's tag in its red byte
 * and its row in the green byte, which is what SheetRowsShown looks for.
 */
#include "support/effect_sheets.h"

#include <algorithm>
#include <cstdlib>

#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/game_folder_fixture.h"

namespace testsupport {

namespace {

uint8_t FullMask(int, int) { return 255; }

}  // namespace

void WriteEffectSheets(const TempGameFolder& folder) {
  folder.Write("dwq/sys/eff_snow.dwq", CodedPictureFile(kSnowSheetTag, 256, 192, FullMask));
  folder.Write("dwq/sys/eff_saku.dwq", CodedPictureFile(kPetalSheetTag, 160, 56, FullMask));
  DwqPicture stamp;
  stamp.width = stamp.height = 64;
  // Every pixel of a row has the same level: row 32 gives 255, row 31 gives 247, and row 0 gives
  // 255 - 256 = -1, which the clamp lifts to 0.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) stamp.pixels.push_back(uint32_t(std::clamp(255 - 8 * std::abs(y - 32), 0, 255)));
  folder.Write("dwq/sys/kirakira.dwq", WriteDwq(stamp));
}

std::vector<uint8_t> AnimationFrameFile(int w, int h, uint32_t colour, bool zeroColourCount) {
  DwqPicture frame;
  frame.width = w;
  frame.height = h;
  frame.bitsPerPixel = 8;
  frame.palette = {colour, 0x00102030};
  frame.zeroColourCount = zeroColourCount;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame.indices.push_back(uint8_t(x % 2));
  return WriteDwq(frame);
}

std::set<int> SheetRowsShown(const EffectHarness& h, int tag) {
  std::set<int> rows;
  for (int y = 0; y < h.Height(); ++y)
    for (int x = 0; x < h.Width(); ++x)
      if ((h.At(x, y) >> 16 & 0xFF) == uint32_t(tag)) rows.insert(int(h.At(x, y) >> 8 & 0xFF));
  return rows;
}

}  // namespace testsupport
