// Heap blocks whose first byte is 64-byte aligned: pixel rows and mask planes
// that the wide pixel loops walk in whole blocks. Blocks of sixteen kilobytes
// or more come from the system's pages (see host/page_memory.h), except under
// the address sanitizer, which watches only heap blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "host/page_memory.h"

namespace host {

class AlignedBuffer {
 public:
  static constexpr size_t kAlignment = 64;

  AlignedBuffer() = default;
  AlignedBuffer(AlignedBuffer&& other) noexcept { *this = std::move(other); }
  AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
      Free();
      std::swap(block_, other.block_);
      std::swap(pages_, other.pages_);
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
    }
    return *this;
  }
  ~AlignedBuffer() { Free(); }

  // Replaces the block by one of at least `bytes` usable bytes (contents not
  // kept, not cleared). False, and the buffer empty, when it cannot be had.
  bool Allocate(size_t bytes) { return Take(bytes, false); }
  // The same with every byte zero. A block of fresh pages is not written
  // here, so what is never drawn into never becomes resident.
  bool AllocateZeroed(size_t bytes) { return Take(bytes, true); }
  // The same for a block of a rare use, whose pages are not made resident
  // ahead of their first write (see MapColdZeroedPageBlock).
  bool AllocateZeroedCold(size_t bytes) { return Take(bytes, true, false); }
  void Free() {
    if (pages_) UnmapPageBlock(pages_, size_);
    pages_ = nullptr;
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
  bool Take(size_t bytes, bool zeroed, bool warm = true) {
    Free();
    if (bytes > SIZE_MAX - kAlignment) return false;
    if (kPageBlocks && bytes >= kPageBlockMinimum) {
      pages_ = !zeroed ? MapPageBlock(bytes) : warm ? MapZeroedPageBlock(bytes) : MapColdZeroedPageBlock(bytes);
      if (!pages_) return false;
      data_ = static_cast<uint8_t*>(pages_);
      size_ = bytes;
      return true;
    }
    block_.reset(new (std::nothrow) uint8_t[bytes + kAlignment]);
    if (!block_) return false;
    auto address = reinterpret_cast<uintptr_t>(block_.get());
    data_ = block_.get() + ((kAlignment - address % kAlignment) % kAlignment);
    size_ = bytes;
    if (zeroed) Clear();
    return true;
  }

#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPageBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kPageBlocks = false;
#else
  static constexpr bool kPageBlocks = true;
#endif
#else
  static constexpr bool kPageBlocks = true;
#endif

  std::unique_ptr<uint8_t[]> block_;
  void* pages_ = nullptr;  // a page block in place of block_
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace host
