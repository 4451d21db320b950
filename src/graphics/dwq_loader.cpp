// Loading of DWQ files into a CPicture: the 64-byte header, the BMP or JPEG
// main part and the packed mask part. Every size and offset is checked
// against the bytes of the file. A file refused before its pixels are read
// (a broken header, a JPEG of a kind the decoder does not read) leaves the
// picture as it was; one that breaks while its pixels are read keeps what
// was read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/encoding.h"
#include "graphics/bmp_decoder.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/picture.h"
#include "graphics/picture_pack.h"
#include "graphics/picture_preload.h"
#include "graphics/picture_system.h"
#include "host/debug_log.h"
#include "host/message_box.h"

namespace {

constexpr size_t kDwqHeaderSize = 64;
// The most bytes one read of the loader takes at once: a JPEG main part must
// fit, and the packed mask rows are read from at most kMaskReadLimit bytes.
constexpr size_t kReadBufferSize = 3146806;
constexpr size_t kMaskReadLimit = 3145728;
constexpr int kMbIconWarning = 0x30;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

bool DwqMainPartIsJpeg(std::span<const uint8_t> file) {
  return file.size() >= kDwqHeaderSize && (file[57] == '5' || file[57] == '7');
}

int CPicture::LoadDWQ(const char* name, int keep8bit, const char* folder) {
  if (!name) return 0;
  if (loaded_ && name[0] && std::strcmp(name, name_) == 0) return 1;
  const std::string requested = name;
  int pathLength = std::snprintf(path_, sizeof path_, "%s\\%s.dwq", folder ? folder : "dwq", name);
  if (requested.size() >= sizeof name_ || pathLength < 0 || size_t(pathLength) >= sizeof path_) {
    ForgetName();
    return 0;
  }
  std::memcpy(name_, requested.c_str(), requested.size() + 1);
  if (!keep8bit && TakePreloadedPicture(path_, name_, this)) {
    asLoaded_ = 1;
    jpegStreamsAfterLoad_ = 0;
    return 1;
  }

  // The file's bytes go to memory that stays with the thread from load to
  // load, so that a load does not take fresh memory from the system. It is
  // laid out once for the largest read the loader takes: grown to each
  // larger file in turn, it would move to fresh pages for a file a few bytes
  // longer than the last, and only the pages a file fills are ever touched.
  thread_local host::FileBytes file;
  if (file.capacity() < kReadBufferSize) file.reserve(kReadBufferSize);
  if (!ReadPictureFile(path_, name_, &file)) {
    if (IsMissingPictureMessageOn()) {
      host::ShowMessageBox(requested, "LOAD DWQ ERROR File Not Found", host::kMbOk | kMbIconWarning);
    }
    // Forgotten, so that asking again looks again and fails again.
    ForgetName();
    return 0;
  }
  ReadResult result = ReadDwq(file, keep8bit);
  if (result == ReadResult::kOk) {
    asLoaded_ = 1;
    return 1;
  }
  // Unnamed now: a later request reads the file again.
  ForgetName();
  if (result == ReadResult::kNoMemory) {
    host::DebugLog("%s%s\n", enc::GetBuiltInTexts().pictureOutOfMemory, requested.c_str());
  } else {
    host::DebugLog("LOADDWQ broken picture file File:%s\n", requested.c_str());
  }
  return 0;
}

int LoadSystemPicture(CPicture* picture, const char* name) {
  if (!picture || !name || !name[0]) return 0;
  return picture->LoadDWQ(("sys\\" + std::string(name)).c_str());
}

void ReportBrokenSystemPicture(const char* name) {
  if (!name || !name[0]) return;
  const std::string path = "sys\\" + std::string(name);
  host::FileBytes bytes;
  if (ReadPictureFile("dwq\\" + path + ".dwq", path, &bytes))
    host::ShowMessageBox(path, "SystemCommand LOADDWQ ERROR", host::kMbOk);
}

int CPicture::CopyLoaded(const char* name, const CPicture& source) {
  if (!name || !name[0] || &source == this || !source.asLoaded_ || !source.loaded_ || source.is8bit_) return 0;
  if (source.jpegStreamsAfterLoad_ != 0 && source.jpegStreamsAfterLoad_ != JpegStreamsDecoded()) return 0;
  char path[sizeof path_];
  const int pathLength = std::snprintf(path, sizeof path, "dwq\\%s.dwq", name);
  if (pathLength < 0 || size_t(pathLength) >= sizeof path || std::strcmp(name, source.name_) != 0 ||
      std::strcmp(path, source.path_) != 0)
    return 0;
  const size_t count = size_t(source.width_) * size_t(source.height_);
  const uint8_t* pixels = source.pixels_.Data();
  const uint8_t* mask = source.hasMask_ ? source.mask_.Data() : nullptr;
  if (!pixels || source.pixels_.Size() < count * 4 || (source.hasMask_ && (!mask || source.mask_.Size() < count)))
    return 0;
  // New storage is taken before anything changes, so that a picture whose
  // storage cannot grow is left as it was.
  host::AlignedBuffer grownPixels, grownMask;
  if (pixels_.Size() < count * 4 && !grownPixels.Allocate(count * 4)) return 0;
  if (mask && mask_.Size() < count && !grownMask.Allocate(count)) return 0;
  if (grownPixels.Data()) pixels_ = std::move(grownPixels);
  if (grownMask.Data()) mask_ = std::move(grownMask);
  fillPending_ = false;  // every pixel is written over
  std::memcpy(pixels_.Data(), pixels, count * 4);
  if (mask) std::memcpy(mask_.Data(), mask, count);
  TakeShapeOf(source);
  std::memcpy(name_, source.name_, sizeof name_);
  std::memcpy(path_, source.path_, sizeof path_);
  asLoaded_ = 1;
  jpegStreamsAfterLoad_ = source.jpegStreamsAfterLoad_;
  return 1;
}

void CPicture::TakeLoadOf(CPicture& decoded) {
  // What the load's EnsurePixelStorage and EnsureMaskPlane keep or take.
  FillIfPending();
  const size_t count = size_t(decoded.width_) * size_t(decoded.height_);
  if (pixels_.Size() >= count * 4)
    std::memcpy(pixels_.Data(), decoded.pixels_.Data(), count * 4);
  else
    pixels_ = std::move(decoded.pixels_);
  if (decoded.hasMask_) {
    if (mask_.Size() >= count)
      std::memcpy(mask_.Data(), decoded.mask_.Data(), count);
    else
      mask_ = std::move(decoded.mask_);
  }
  TakeShapeOf(decoded);
  decoded.MakeEmpty();
}

void CPicture::TakeShapeOf(const CPicture& source) {
  width_ = source.width_;
  height_ = source.height_;
  SetTrimBox(source.trimLeft_, source.trimRight_, source.trimTop_, source.trimBottom_);
  is8bit_ = 0;
  hasMask_ = source.hasMask_;
  hasMaskPart_ = source.hasMaskPart_;
  loaded_ = 1;
}

int CPicture::LoadDWQData(std::span<const uint8_t> file, int keep8bit) {
  ForgetName();
  return ReadDwq(file, keep8bit) == ReadResult::kOk ? 1 : 0;
}

CPicture::ReadResult CPicture::ReadDwq(std::span<const uint8_t> file, int keep8bit) {
  ReadResult result = ReadResult::kBroken;
  // loaded_ is 1 again once the picture has taken the file's size.
  const int32_t was8bit = is8bit_, hadMask = hasMask_, hadMaskPart = hasMaskPart_, wasLoaded = loaded_;
  loaded_ = 0;
  is8bit_ = 0;
  hasMask_ = 0;
  if (file.size() >= kDwqHeaderSize) {
    const uint8_t type = file[57];
    const bool jpeg = DwqMainPartIsJpeg(file);
    const bool maskPart = type == '2' || type == '3' || type == '7';
    const bool trimFromHeader = maskPart && file[58] == 'A';
    size_t maskAt = 0;
    if (jpeg) {
      int32_t mainSize = base::LoadI32(&file[32]);
      if (mainSize > 0 && size_t(mainSize) <= kReadBufferSize && size_t(mainSize) <= file.size() - kDwqHeaderSize &&
          DecodeJpeg(&file[kDwqHeaderSize], size_t(mainSize), this)) {
        result = ReadResult::kOk;
        maskAt = kDwqHeaderSize + size_t(mainSize);
      }
    } else {
      result = ReadBmpMainPart(file, type == '3', keep8bit, &maskAt);
    }
    if (result == ReadResult::kOk) {
      loaded_ = 1;
      hasMaskPart_ = maskPart;
      jpegStreamsAfterLoad_ = jpeg ? JpegStreamsDecoded() : 0;
      if (maskPart) result = ReadMaskPart(file, maskAt, trimFromHeader);
    }
  }
  if (result == ReadResult::kOk) return result;
  if (loaded_) {
    hasMaskPart_ = 0;  // what was read of the pixels, without a mask
  } else if (result == ReadResult::kBroken && wasLoaded &&
             pixels_.Size() >= size_t(width_) * size_t(height_) * (was8bit ? 1 : 4)) {
    is8bit_ = was8bit, hasMask_ = hadMask, hasMaskPart_ = hadMaskPart, loaded_ = 1;
  } else {
    MakeEmpty();
  }
  return result;
}

CPicture::ReadResult CPicture::ReadBmpMainPart(std::span<const uint8_t> file, bool packed, int keep8bit,
                                               size_t* maskAt) {
  auto part = file.subspan(kDwqHeaderSize);
  BmpHeaders bmp;
  if (!ReadBmpHeaders(part, false, &bmp)) return ReadResult::kBroken;
  if (bmp.bitsPerPixel == 8) {
    if (!ReadBmpHeaders(part, true, &bmp)) return ReadResult::kBroken;
  } else if (bmp.bitsPerPixel != 24 || packed) {
    return ReadResult::kBroken;
  }
  const int w = bmp.width, h = bmp.height;
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || int64_t(w) * h > kMaxPicturePixels) {
    return ReadResult::kBroken;
  }
  auto rows = part.subspan(bmp.size);
  const size_t stride = BmpRowStride(w, bmp.bitsPerPixel);
  std::span<const uint8_t> packedRows;
  if (packed) {
    int64_t packedSize = int64_t(base::LoadI32(&file[32])) - int64_t(bmp.size);
    if (packedSize < 0 || uint64_t(packedSize) > rows.size()) return ReadResult::kBroken;
    packedRows = rows.first(size_t(packedSize));
    *maskAt = kDwqHeaderSize + bmp.size + size_t(packedSize);
  } else {
    if (stride * size_t(h) > rows.size()) return ReadResult::kBroken;
    *maskAt = kDwqHeaderSize + bmp.size + stride * size_t(h);
  }

  const bool keep = keep8bit && bmp.bitsPerPixel == 8;
  is8bit_ = keep;
  bool uncleared = false;
  if (!EnsurePixelStorage(w, h, &uncleared)) return ReadResult::kNoMemory;
  if (keep) {
    if (!palette_.Data() && !palette_.Allocate(256 * 4)) return ReadResult::kNoMemory;
    std::memcpy(palette_.Data(), bmp.palette, 256 * 4);
  }
  width_ = w;
  height_ = h;
  loaded_ = 1;
  SetTrimBox(0, w, 0, h);

  uint8_t* indices = GetIndexPixels();
  uint32_t* pixels = GetPixels();
  if (packed) {
    // Packed rows may end early: what they leave out of new storage reads as
    // zero, the row that broke off included.
    const size_t pixelBytes = keep ? 1 : 4;
    uint8_t* plane = keep ? indices : reinterpret_cast<uint8_t*>(pixels);
    RowUnpacker unpacker(packedRows, w);
    std::vector<uint8_t> row(keep ? 0 : size_t(w));
    for (int y = 0; y < h; ++y) {
      uint8_t* out = keep ? indices + size_t(y) * size_t(w) : row.data();
      if (keep && uncleared) std::memset(out, 0, size_t(w));
      if (!unpacker.NextRow(out)) {
        if (uncleared) {
          const size_t from = size_t(y + (keep ? 1 : 0)) * size_t(w) * pixelBytes;
          std::memset(plane + from, 0, size_t(h) * size_t(w) * pixelBytes - from);
        }
        return ReadResult::kBroken;
      }
      if (!keep) ConvertIndexRow(out, w, bmp.palette, pixels + size_t(y) * size_t(w));
    }
  } else if (bmp.bitsPerPixel == 24) {
    for (int y = 0; y < h; ++y) ConvertBgrRow(&rows[size_t(y) * stride], w, pixels + size_t(y) * size_t(w));
  } else if (keep) {
    for (int y = 0; y < h; ++y) std::memcpy(indices + size_t(y) * size_t(w), &rows[size_t(y) * stride], size_t(w));
  } else {
    for (int y = 0; y < h; ++y) ConvertIndexRow(&rows[size_t(y) * stride], w, bmp.palette, pixels + size_t(y) * size_t(w));
  }
  return ReadResult::kOk;
}

CPicture::ReadResult CPicture::ReadMaskPart(std::span<const uint8_t> file, size_t maskAt, bool trimFromHeader) {
  if (maskAt > file.size()) return ReadResult::kBroken;
  auto part = file.subspan(maskAt);
  BmpHeaders bmp;
  if (!ReadBmpHeaders(part, true, &bmp)) return ReadResult::kBroken;
  auto packed = part.subspan(bmp.size);
  if (packed.size() > kMaskReadLimit) packed = packed.first(kMaskReadLimit);
  if (!EnsureMaskPlane()) return ReadResult::kNoMemory;
  const int w = width_, h = height_;
  uint8_t lut[256];
  bool grey = true;  // the usual palette, whose look-up changes nothing
  for (int i = 0; i < 256; ++i) {
    lut[i] = uint8_t(bmp.palette[i] >> 16);
    grey = grey && lut[i] == i;
  }
  RowUnpacker unpacker(packed, w);
  uint8_t* mask = GetMask();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = mask + size_t(y) * size_t(w);
    if (!unpacker.NextRow(row)) return ReadResult::kBroken;
    if (!grey)
      for (int x = 0; x < w; ++x) row[x] = lut[row[x]];
  }
  hasMask_ = 1;
  if (trimFromHeader) {
    // Margins from the header, kept inside the picture.
    int left = Clamp(base::LoadI32(&file[20]), 0, w);
    int right = Clamp(w - Clamp(base::LoadI32(&file[24]), 0, w), left, w);
    int top = Clamp(base::LoadI32(&file[16]), 0, h);
    int bottom = Clamp(h - Clamp(base::LoadI32(&file[28]), 0, h), top, h);
    SetTrimBox(left, right, top, bottom);
  } else if (!is8bit_) {
    TrimToMask();
  }
  return ReadResult::kOk;
}

namespace {

// The first and the last nonzero byte of bytes [from, to) of a row, scanned a
// word at a time; -1 when all are zero.
int FirstNonZero(const uint8_t* row, int from, int to) {
  int x = from;
  for (; x + 8 <= to; x += 8) {
    uint64_t word;
    std::memcpy(&word, row + x, 8);
    if (word) break;
  }
  for (; x < to; ++x)
    if (row[x]) return x;
  return -1;
}

int LastNonZero(const uint8_t* row, int from, int to) {
  int x = to;
  for (; x - 8 >= from; x -= 8) {
    uint64_t word;
    std::memcpy(&word, row + x - 8, 8);
    if (word) break;
  }
  for (; x > from; --x)
    if (row[x - 1]) return x - 1;
  return -1;
}

}  // namespace

// The trim box that a mask implies when the header gives none: one spare
// column or row around the covered part (two more on the right).
void CPicture::TrimToMask() {
  const int w = width_, h = height_;
  const uint8_t* mask = GetMask();
  int firstRow = -1, firstColumn = w, lastColumn = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = mask + size_t(y) * size_t(w);
    if (firstRow < 0) {
      firstColumn = FirstNonZero(row, 0, w);
      if (firstColumn < 0) {
        firstColumn = w;
        continue;
      }
      firstRow = y;
      lastColumn = LastNonZero(row, firstColumn, w);
      continue;
    }
    // Only the columns outside those already covered can widen the box.
    if (const int x = FirstNonZero(row, 0, firstColumn); x >= 0) firstColumn = x;
    if (const int x = LastNonZero(row, lastColumn + 1, w); x >= 0) lastColumn = x;
  }
  int top = firstRow < 0 ? h - 1 : std::max(firstRow - 1, 0);
  int left = lastColumn < 0 ? w - 1 : std::max(firstColumn - 1, 0);
  int right;
  if (lastColumn < 0) {
    right = std::min(2, w);
  } else if (lastColumn >= w - 2) {
    right = w;
  } else {
    right = lastColumn + 3 < w - 1 ? lastColumn + 3 : w - 1;
  }
  SetTrimBox(left, right, top, h);
}
