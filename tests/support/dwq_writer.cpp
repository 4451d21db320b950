/*
 * Assembles picture files from a description: BuildParts makes the main part and the optional mask
 * part, WriteDwq puts the 64-byte header and both parts in a row, and LayoutOf builds the same
 * parts again to work out where each piece lies. Offsets noted while building are relative to
 * their own part, so the header size, and for the mask the main part's size, are added later. A
 * change to the header length must be made in both functions.
 */
#include "support/dwq_writer.h"

#include "base/bytes.h"

namespace testsupport {
namespace {

void BmpHeaders(base::ByteWriter& w, int width, int height, int bits, uint32_t colours, uint32_t fileSize) {
  w.U8('B');
  w.U8('M');
  w.U32(fileSize);
  w.U32(0);
  w.U32(54 + colours * 4);
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(uint16_t(bits));
  w.U32(0);
  w.U32(0);
  w.U32(2835);
  w.U32(2835);
  w.U32(colours);
  w.U32(0);
}

void Palette(base::ByteWriter& w, const std::vector<uint32_t>& palette, size_t entries) {
  for (size_t i = 0; i < entries; ++i) {
    uint32_t c = i < palette.size() ? palette[i] : 0;
    w.U8(uint8_t(c));
    w.U8(uint8_t(c >> 8));
    w.U8(uint8_t(c >> 16));
    w.U8(0x5A);  // the spare byte of a palette entry is dropped
  }
}

std::vector<uint8_t> MainPart(const DwqPicture& p, size_t* paletteAt, size_t* rowsAt) {
  base::ByteWriter w;
  const int height = p.negativeHeight ? -p.height : p.height;
  if (p.bitsPerPixel == 24) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    size_t stride = (size_t(p.width) * 3 + 3) & ~size_t(3);
    BmpHeaders(w, p.width, height, 24, 0, uint32_t(54 + stride * size_t(p.height)));
    *paletteAt = 0;
    *rowsAt = w.Size();
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        uint32_t c = p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
        // Pixels go out red, green, blue, whereas Palette writes blue first: 0x112233 becomes 11
        // 22 33 here.
        w.U8(uint8_t(c >> 16));
        w.U8(uint8_t(c >> 8));
        w.U8(uint8_t(c));
      }
      w.Zeros(stride - size_t(p.width) * 3);
    }
    return w.Take();
  }
  // With a zero colour count the full 256 entries are still written, and Palette fills those
  // beyond the given colours with black.
  size_t entries = p.zeroColourCount ? 256 : p.palette.size();
  std::vector<uint8_t> rows;
  if (p.packedRows) {
    rows = PackRows(p.indices, p.width);
  } else {
    size_t stride = (size_t(p.width) + 3) & ~size_t(3);
    for (int y = 0; y < p.height; ++y) {
      auto row = p.indices.begin() + long(y) * p.width;
      rows.insert(rows.end(), row, row + p.width);
      // The padding is nonzero, so a reader that took it for pixels would show wrong indices
      // instead of plausible zeros.
      rows.insert(rows.end(), stride - size_t(p.width), 0xEE);
    }
  }
  BmpHeaders(w, p.width, height, 8, p.zeroColourCount ? 0 : uint32_t(entries), uint32_t(54 + entries * 4 + rows.size()));
  *paletteAt = w.Size();
  Palette(w, p.palette, entries);
  *rowsAt = w.Size();
  w.Bytes(rows);
  return w.Take();
}

std::vector<uint8_t> MaskPart(const DwqPicture& p, size_t* rowsAt) {
  // Index i selects an entry whose red byte is i: the index is the alpha.
  std::vector<uint32_t> grey(256);
  // Green falls as red rises and blue stays at 7, so alpha taken from the wrong channel comes out
  // different: entry 1 is 0x01FE07.
  for (uint32_t i = 0; i < 256; ++i) grey[i] = i << 16 | (255 - i) << 8 | 7;
  const int width = p.jpeg.empty() ? p.width : p.jpegWidth;
  const int height = p.jpeg.empty() ? p.height : p.jpegHeight;
  std::vector<uint8_t> rows = PackRows(p.mask, width);
  base::ByteWriter w;
  BmpHeaders(w, width, height, 8, 256, uint32_t(54 + 1024 + rows.size()));
  Palette(w, grey, 256);
  *rowsAt = w.Size();
  w.Bytes(rows);
  return w.Take();
}

// A JPEG takes precedence over packed rows, and packed rows give '3' whether or not a mask is set.
char TypeOf(const DwqPicture& p) {
  bool mask = !p.mask.empty();
  if (!p.jpeg.empty()) return mask ? '7' : '5';
  if (p.packedRows) return '3';
  return mask ? '2' : '0';
}

struct Parts {
  std::vector<uint8_t> main, mask;
  size_t paletteAt = 0, rowsAt = 0, maskRowsAt = 0;
};

Parts BuildParts(const DwqPicture& p) {
  Parts parts;
  if (!p.jpeg.empty()) {
    parts.main = p.jpeg;
  } else {
    parts.main = MainPart(p, &parts.paletteAt, &parts.rowsAt);
  }
  if (!p.mask.empty()) parts.mask = MaskPart(p, &parts.maskRowsAt);
  return parts;
}

}  // namespace

std::vector<uint8_t> PackRows(std::span<const uint8_t> rows, int width) {
  std::vector<uint8_t> out;
  if (width <= 0) return out;
  std::vector<uint8_t> previous(size_t(width), 0);
  for (size_t at = 0; at + size_t(width) <= rows.size(); at += size_t(width)) {
    std::vector<uint8_t> row(rows.begin() + long(at), rows.begin() + long(at) + width);
    for (int x = 0; x < width; ++x) row[size_t(x)] ^= previous[size_t(x)];
    // The next row is XORed with this row's original bytes, not with its difference.
    previous.assign(rows.begin() + long(at), rows.begin() + long(at) + width);
    for (size_t x = 0; x < row.size();) {
      if (row[x]) {
        out.push_back(row[x++]);
        continue;
      }
      // Runs end at the row's end and at 255, so 300 zeros become 0 255 0 45. With width 4, the
      // rows 5 5 0 0 and 5 5 0 9 pack to 5 5 0 2 and 0 3 9.
      size_t run = 0;
      while (x < row.size() && !row[x] && run < 255) ++x, ++run;
      out.push_back(0);
      out.push_back(uint8_t(run));
    }
  }
  return out;
}

std::vector<uint8_t> WriteDwq(const DwqPicture& p) {
  Parts parts = BuildParts(p);
  base::ByteWriter w;
  w.FixedText("DWQ TEST FILE", 16, ' ');
  w.I32(p.trimTop);
  w.I32(p.trimLeft);
  w.I32(p.trimRightMargin);
  w.I32(p.trimBottomMargin);
  w.I32(int32_t(parts.main.size()));
  w.I32(p.jpeg.empty() ? p.width : p.jpegWidth);
  w.I32(p.jpeg.empty() ? p.height : p.jpegHeight);
  // These zeros put the type character at byte 57 and the trim flag at byte 58; the five after
  // them complete the 64.
  w.Zeros(13);
  w.U8(uint8_t(TypeOf(p)));
  w.U8(p.trimFromHeader ? 'A' : ' ');
  w.Zeros(5);
  w.Bytes(parts.main);
  w.Bytes(parts.mask);
  return w.Take();
}

DwqLayout LayoutOf(const DwqPicture& p) {
  Parts parts = BuildParts(p);
  DwqLayout l;
  // An offset of 0 can mean "no palette" because a real one starts after the 54 bytes of BMP
  // headers, at file offset 118. For a JPEG rowsAt also stays 0, which makes rows the start of its
  // data.
  l.palette = parts.paletteAt ? 64 + parts.paletteAt : 0;
  l.rows = 64 + parts.rowsAt;
  l.maskPart = parts.mask.empty() ? 0 : 64 + parts.main.size();
  l.maskRows = parts.mask.empty() ? 0 : l.maskPart + parts.maskRowsAt;
  l.end = 64 + parts.main.size() + parts.mask.size();
  return l;
}

}  // namespace testsupport
