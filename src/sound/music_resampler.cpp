// The music's conversion to 44100 Hz stereo.
#include "sound/music_resampler.h"

namespace sound {

namespace {

inline void Put16(uint8_t* out, int32_t v) {
  out[0] = uint8_t(v);
  out[1] = uint8_t(uint32_t(v) >> 8);
}

inline void PutFrame(uint8_t* out, int32_t left, int32_t right) {
  Put16(out, left);
  Put16(out + 2, right);
}

}  // namespace

void CMusicResampler::Reset(int32_t rate) {
  rate_ = rate > 0 ? rate : kOutputRate;
  index_ = fraction_ = taken_ = 0;
  last_[0] = last_[1] = 0;
}

void CMusicResampler::Step() {
  fraction_ += rate_;
  index_ += fraction_ / kOutputRate;
  fraction_ %= kOutputRate;
}

size_t CMusicResampler::Take(const int16_t* frames, size_t count, uint8_t* out) {
  if (count == 0) return 0;
  const int64_t first = taken_;  // the piece's index of frames[0]
  const int64_t lastIndex = first + int64_t(count) - 1;
  // index_ never lies before the last frame of the previous call.
  auto frame = [&](int64_t j) { return j < first ? last_ : frames + 2 * (j - first); };
  size_t written = 0;
  while (index_ < lastIndex || (index_ == lastIndex && fraction_ == 0)) {
    const int16_t* a = frame(index_);
    int32_t left = a[0], right = a[1];
    if (fraction_ != 0) {
      const int16_t* b = frame(index_ + 1);
      left += int32_t(int64_t(b[0] - a[0]) * fraction_ / kOutputRate);
      right += int32_t(int64_t(b[1] - a[1]) * fraction_ / kOutputRate);
    }
    PutFrame(out + 4 * written++, left, right);
    Step();
  }
  const int16_t* end = frames + 2 * (count - 1);
  last_[0] = end[0];
  last_[1] = end[1];
  taken_ += int64_t(count);
  return written;
}

size_t CMusicResampler::Finish(uint8_t* out) {
  size_t written = 0;
  while (taken_ > 0 && index_ == taken_ - 1) {
    PutFrame(out + 4 * written++, last_[0], last_[1]);
    Step();
  }
  return written;
}

}  // namespace sound
