// Turns a music piece of any rate, mono or stereo, into the music buffers'
// 44100 Hz stereo: a mono piece is heard on both sides, and output frame k
// lies k * rate / 44100 frames into the piece, between the two frames around
// it by linear interpolation in integers (past the last frame, the last frame
// held). The output covers the whole of the piece's last frame, so that a
// piece played again and again keeps its own length at each seam; a 44100 Hz
// piece comes out sample for sample.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sound {

class CMusicResampler {
 public:
  static constexpr int64_t kOutputRate = 44100;

  // A new piece at rate frames a second (positive).
  void Reset(int32_t rate);
  // Takes count frames of the piece (16-bit stereo) that follow the ones
  // taken before, and writes the output frames they complete to out as
  // little-endian 16-bit stereo; their number (at most
  // count * 44100 / rate + 2).
  size_t Take(const int16_t* frames, size_t count, uint8_t* out);
  // At the piece's end: the output frames that still lie within its last
  // frame (at most 44100 / rate + 1).
  size_t Finish(uint8_t* out);

 private:
  // On to the next output frame.
  void Step();

  int64_t rate_ = kOutputRate;
  // The piece's frame of the next output and how far past it (in 44100ths).
  int64_t index_ = 0, fraction_ = 0;
  // Frames taken so far, and the last of them.
  int64_t taken_ = 0;
  int16_t last_[2] = {0, 0};
};

}  // namespace sound
