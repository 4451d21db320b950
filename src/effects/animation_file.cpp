/*
 * Plays an animation by decoding one numbered picture file at a time and copying it over the whole
 * screen. Draw works out the picture number from the layer's counter; when that number or the
 * animation number differs from the last one tried, LoadPicture builds the path, reads the file
 * and has ReadAnimationFrame check and decode it into frame_. Later draws reuse frame_, and an
 * empty frame_ means there is nothing to copy.
 */
#include "effects/animation_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/bytes.h"
#include "graphics/screen_buffer.h"
#include "host/debug_log.h"
#include "host/game_folder.h"

namespace {

constexpr size_t kBitCountAt = 92;
constexpr size_t kColoursUsedAt = 110;
constexpr size_t kPaletteAt = 118;
constexpr int kPaletteSize = 256;

}  // namespace

int ReadAnimationFrame(std::span<const uint8_t> file, int width, int height, uint32_t* out, int stride,
                       std::string* error) {
  auto refuse = [error](const char* why) {
    if (error) *error = why;
    return 0;
  };
  if (width <= 0 || height <= 0 || !out) return refuse("no screen to draw into");
  if (file.size() < kPaletteAt) return refuse("the headers end early");
  if (base::LoadU16(&file[kBitCountAt]) != 8) return refuse("the picture is not an 8-bit palette picture");
  uint32_t colours = base::LoadU32(&file[kColoursUsedAt]);
  if (colours == 0) colours = kPaletteSize;
  if (colours > kPaletteSize) return refuse("the palette has more than 256 entries");
  // The pixels follow the palette directly, so their place depends on its size: 256 entries put
  // them at 118 + 1024 = 1142.
  const size_t pixelsAt = kPaletteAt + size_t(colours) * 4, pixelCount = size_t(width) * size_t(height);
  // The first test keeps the unsigned subtraction in the second from wrapping round on a short
  // file.
  if (file.size() < pixelsAt || file.size() - pixelsAt < pixelCount)
    return refuse("the pixel data ends before the screen is filled");
  // Entries the file does not give stay black.
  uint32_t palette[kPaletteSize] = {};
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t* e = &file[kPaletteAt + size_t(i) * 4];
    palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
  }
  const uint8_t* index = &file[pixelsAt];
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out + size_t(y) * size_t(stride);
    for (int x = 0; x < width; ++x) row[x] = palette[*index++];
  }
  return 1;
}

std::string AnimationFramePath(int animation, int picture) {
  // Each digit is printed by itself: animation 12, picture 7 gives "dwq\an\an012007.dwq".
  char name[96];
  std::snprintf(name, sizeof name, "dwq\\an\\an%d%d%d%d%d%d.dwq", animation / 100, animation / 10 % 10,
                animation % 10, picture / 100, picture / 10 % 10, picture % 10);
  return name;
}

int CEffectAnimationFile::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params);
  p.Or(0, 20);
  p.Or(1, 0);
  p.Or(2, 1);
  p.Or(3, 0);
  Begin(record, 79, p.p[0], p, 16);
  // Forgetting the last picture makes the next Draw read its file again, even if the number is the
  // same as before.
  lastLoaded_ = -1;
  return 1;
}

void CEffectAnimationFile::LoadPicture(int animation, int picture) {
  frame_.clear();
  const int width = GetScreenWidth(), height = GetScreenHeight();
  const std::string path = AnimationFramePath(animation, picture);
  std::vector<uint8_t> file;
  // A missing frame draws nothing, without a message.
  if (width <= 0 || height <= 0 || !host::ReadGameFile(path, &file)) return;
  frame_.resize(size_t(width) * size_t(height));
  std::string why;
  if (!ReadAnimationFrame(file, width, height, frame_.data(), width, &why)) {
    frame_.clear();
    host::DebugLog("ANIMATION broken frame file File:%s (%s)\n", path.c_str(), why.c_str());
    return;
  }
  frameWidth_ = width, frameHeight_ = height;
}

void CEffectAnimationFile::Draw(EffectLayer& record, int) {
  // A counter at or past the end holds the last frame, so 20 of 20 gives frame 19.
  const int frame = record.duration < 1 ? 0 : std::clamp(record.counter, 0, record.duration - 1);
  // Word 2 is the number of frames each picture stands: with 3, frame 7 shows picture 2.
  const int picture = frame / std::max(record.params[2], 1);
  // Layers may show other animations through this one effect: the decoded
  // picture is the one of this layer's animation.
  if (picture != lastLoaded_ || record.params[1] != loadedAnimation_) {
    // Noted before loading, so a missing or damaged file is tried once and not again at each draw.
    lastLoaded_ = picture;
    loadedAnimation_ = record.params[1];
    LoadPicture(record.params[1], picture);
  } else if (record.params[3] != 0) {
    // With word 3 set, a picture is copied only by the draw that loads it.
    return;
  }
  uint32_t* screen = GetScreenPixels();
  if (frame_.empty() || !screen || frameWidth_ != GetScreenWidth() || frameHeight_ != GetScreenHeight()) return;
  std::copy(frame_.begin(), frame_.end(), screen);
}
