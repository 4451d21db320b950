// Test helpers for the drawing code: a screen buffer whose two spare rows are
// poisoned for AddressSanitizer (drawing must never reach them), and source
// buffers with poisoned guard zones on both sides, so that any read or write
// outside the screen or a picture stops the sanitizer build.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/screen_buffer.h"

#if defined(__SANITIZE_ADDRESS__)
#define DRAWING_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAWING_ASAN 1
#endif
#endif

#if defined(DRAWING_ASAN)
#include <sanitizer/asan_interface.h>
inline void PoisonBytes(const void* p, size_t n) { __asan_poison_memory_region(p, n); }
inline void UnpoisonBytes(const void* p, size_t n) { __asan_unpoison_memory_region(p, n); }
#else
inline void PoisonBytes(const void*, size_t) {}
inline void UnpoisonBytes(const void*, size_t) {}
#endif

// count elements of T between two poisoned guard zones of kGuard elements.
template <typename T>
class Guarded {
 public:
  static constexpr size_t kGuard = 256;
  explicit Guarded(size_t count, T fill = T()) : store_(count + 2 * kGuard, fill), count_(count) {
    PoisonBytes(store_.data(), kGuard * sizeof(T));
    PoisonBytes(store_.data() + kGuard + count, kGuard * sizeof(T));
  }
  ~Guarded() { UnpoisonBytes(store_.data(), store_.size() * sizeof(T)); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  T* data() { return store_.data() + kGuard; }
  const T* data() const { return store_.data() + kGuard; }
  T& operator[](size_t i) { return data()[i]; }
  size_t size() const { return count_; }

 private:
  std::vector<T> store_;
  size_t count_;
};

// A screen of the given size for the test's lifetime, filled with a pattern.
class ScreenTest : public ::testing::Test {
 protected:
  void MakeScreen(int width, int height) {
    screen_ = std::make_unique<CScreenBuffer>(width, height);
    width_ = width;
    height_ = height;
    FillPattern(1);
    PoisonBytes(GetScreenPixels() + Pixels(), SpareBytes());
  }
  void TearDown() override {
    if (screen_) UnpoisonBytes(GetScreenPixels() + Pixels(), SpareBytes());
    screen_.reset();
  }
  size_t Pixels() const { return size_t(width_) * size_t(height_); }
  size_t SpareBytes() const { return size_t(width_) * 2 * 4; }
  uint32_t* Screen() { return GetScreenPixels(); }
  uint32_t& At(int x, int y) { return GetScreenPixels()[size_t(y) * size_t(width_) + size_t(x)]; }
  std::vector<uint32_t> Copy() const { return std::vector<uint32_t>(GetScreenPixels(), GetScreenPixels() + Pixels()); }
  void FillPattern(uint32_t seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < Pixels(); ++i) GetScreenPixels()[i] = rng();
  }

  std::unique_ptr<CScreenBuffer> screen_;
  int width_ = 0, height_ = 0;
};
