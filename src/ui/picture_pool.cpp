/*
 * Hands out shared pictures from one array that owns them and is filled on demand. A second holder
 * reuses that array, and the end of either holder deletes it with every picture handed out.
 */
#include "ui/picture_pool.h"

#include <array>
#include <memory>
#include <new>

#include "graphics/picture.h"

namespace {
using Pool = std::array<std::unique_ptr<CPicture>, CPicturePool::kSize>;
std::unique_ptr<Pool> g_pool;
}  // namespace

CPicturePool::CPicturePool() {
  if (!g_pool) g_pool.reset(new (std::nothrow) Pool());
}

CPicturePool::~CPicturePool() { FreePoolPictures(); }

CPicture* GetPoolPicture(int32_t index) {
  if (!g_pool) return nullptr;
  if (index < 0 || index >= CPicturePool::kSize) index = 0;
  std::unique_ptr<CPicture>& slot = (*g_pool)[size_t(index)];
  if (!slot) slot.reset(new (std::nothrow) CPicture());
  return slot.get();
}

void FreePoolPictures() { g_pool.reset(); }
