// The save thumbnail: made from the screen when a save point is taken and
// copied into the MINICG record of a save.
#include <algorithm>

#include "base/bytes.h"
#include "core/common_game.h"
#include "core/save_thumbnail.h"
#include "graphics/screen_buffer.h"

namespace {

constexpr size_t kPixelsAt = 48;
constexpr size_t kSmallThumbnailPixels = 4800;

}  // namespace

void CCommonGame::CaptureMiniCG() {
  RestoreWorkPictures();
  // A screen smaller than 800 x 600 has no thumbnail to give: a black one is
  // kept instead.
  if (!MakeSaveThumbnail(GetScreenPixels(), GetScreenWidth(), GetScreenHeight(), miniCG_.data(), miniCG_.size()))
    std::fill(miniCG_.begin(), miniCG_.end(), 0u);
}

int CCommonGame::FillMiniCG(uint8_t* record, size_t recordBytes, int32_t kind, int32_t width, int32_t height) {
  if (!record || miniCG_.empty()) return 0;
  const int64_t room = recordBytes > kPixelsAt ? int64_t((recordBytes - kPixelsAt) / 4) : 0;
  if (kind == -2) {
    // The maker's rows are 132 pixels long, whatever size the record has:
    // copied row by row, so that no other thumbnail size shears the picture.
    const int64_t w = recordBytes >= kPixelsAt ? std::max(0, base::LoadI32(record + 32)) : 0;
    const int64_t h = recordBytes >= kPixelsAt ? std::max(0, base::LoadI32(record + 36)) : 0;
    if (w * h > room) return 0;
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) {
        const bool inside = x < kThumbnailWidth && y < kThumbnailHeight;
        const uint32_t pixel = inside ? miniCG_[size_t(y * kThumbnailWidth + x)] : 0u;
        base::StoreU32(record + kPixelsAt + size_t(y * w + x) * 4, pixel);
      }
    return 1;
  }
  int64_t n = kind == -1  ? int64_t(width) * height
              : kind == 0 ? int64_t(kSmallThumbnailPixels)
                          : int64_t(kThumbnailPixels);
  n = std::clamp<int64_t>(n, 0, std::min<int64_t>(room, int64_t(miniCG_.size())));
  for (int64_t i = 0; i < n; ++i) base::StoreU32(record + kPixelsAt + size_t(i) * 4, miniCG_[size_t(i)]);
  return 1;
}
