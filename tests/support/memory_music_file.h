// A music file read from bytes in memory, for the music channel's tests and
// benchmarks; the bytes stay the caller's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sound/music_file.h"

namespace testsupport {

class MemoryMusicFile : public IMusicFile {
 public:
  explicit MemoryMusicFile(const std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  size_t Read(uint8_t* out, size_t n) override {
    n = std::min(n, bytes_->size() - at_);
    std::copy_n(bytes_->data() + at_, n, out);
    at_ += n;
    return n;
  }

 private:
  const std::vector<uint8_t>* bytes_;
  size_t at_ = 0;
};

}  // namespace testsupport
