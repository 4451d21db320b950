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
  int64_t n = kind == -2   ? int64_t(miniCGWidth_) * miniCGHeight_
              : kind == -1 ? int64_t(width) * height
              : kind == 0  ? int64_t(kSmallThumbnailPixels)
                           : int64_t(kThumbnailPixels);
  const int64_t room = recordBytes > kPixelsAt ? int64_t((recordBytes - kPixelsAt) / 4) : 0;
  n = std::clamp<int64_t>(n, 0, std::min<int64_t>(room, int64_t(miniCG_.size())));
  for (int64_t i = 0; i < n; ++i) base::StoreU32(record + kPixelsAt + size_t(i) * 4, miniCG_[size_t(i)]);
  return 1;
}
