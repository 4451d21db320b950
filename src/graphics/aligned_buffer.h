// Heap blocks whose first byte is 64-byte aligned: pixel rows and mask planes
// that the wide pixel loops walk in whole blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

class AlignedBuffer {
 public:
  static constexpr size_t kAlignment = 64;

  // Replaces the block by one of at least `bytes` usable bytes (contents not
  // kept, not cleared). False, and the buffer empty, when it cannot be had.
  bool Allocate(size_t bytes) {
    Free();
    if (bytes > SIZE_MAX - kAlignment) return false;
    block_.reset(new (std::nothrow) uint8_t[bytes + kAlignment]);
    if (!block_) return false;
    auto address = reinterpret_cast<uintptr_t>(block_.get());
    data_ = block_.get() + ((kAlignment - address % kAlignment) % kAlignment);
    size_ = bytes;
    return true;
  }
  void Free() {
    block_.reset();
    data_ = nullptr;
    size_ = 0;
  }
  void Clear() {
    if (size_) std::memset(data_, 0, size_);
  }

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
