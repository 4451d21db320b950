// The picture pool: 200 program-wide work pictures that screens share,
// created empty on first use and kept until the pool is freed. The game
// creates the holder at start and deletes it at teardown.
#pragma once

#include <cstdint>

class CPicture;

class CPicturePool {
 public:
  static constexpr int32_t kSize = 200;
  CPicturePool();
  ~CPicturePool();
  CPicturePool(const CPicturePool&) = delete;
  CPicturePool& operator=(const CPicturePool&) = delete;
};

// The pool's picture at the index (indices outside 0..199 mean 0), created
// empty when there is none yet; null while no pool exists or when memory runs out.
CPicture* GetPoolPicture(int32_t index);
// Deletes every picture and the pool itself.
void FreePoolPictures();
