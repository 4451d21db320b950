/*
 * Works out each picture from the running count handed_, so Reset restarts the sequence.
 */
#include "screens/picture_slots.h"

#include "core/common_game.h"
#include "ui/picture_pool.h"

CPicture* CPictureSlots::Next() {
  const int32_t buffers = lastBuffer_ >= firstBuffer_ ? lastBuffer_ - firstBuffer_ + 1 : 0;
  const int32_t n = handed_;
  if (n < buffers) return ++handed_, game_->GetBufferPicture(firstBuffer_ + n);
  // With buffers 2 to 4 and firstPool 10, the fourth call gives pool picture 10.
  const int64_t pool = int64_t(firstPool_) + (n - buffers);
  if (pool < 0 || pool >= CPicturePool::kSize) return nullptr;
  ++handed_;
  return GetPoolPicture(int32_t(pool));
}
