#include "host/sdl_allocator.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/aligned_buffer.h"

namespace host {
namespace {

// SDL holds a handful of screen-sized blocks at once (a window surface and
// a texture or two per display); more than this many go to the C library.
constexpr size_t kSlots = 16;

struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<void*> data{nullptr};
  AlignedBuffer buffer;
};

// Never destroyed: SDL may free a block from an exit handler.
std::array<Slot, kSlots>& Slots() {
  static auto* slots = new std::array<Slot, kSlots>;
  return *slots;
}

void* TakeLarge(size_t bytes, bool zeroed) {
  for (Slot& slot : Slots()) {
    bool free = false;
    if (!slot.taken.compare_exchange_strong(free, true, std::memory_order_acquire)) continue;
    if (!(zeroed ? slot.buffer.AllocateZeroed(bytes) : slot.buffer.Allocate(bytes))) {
      slot.taken.store(false, std::memory_order_release);
      return nullptr;
    }
    slot.data.store(slot.buffer.Data(), std::memory_order_release);
    return slot.buffer.Data();
  }
  return nullptr;
}

Slot* FindLarge(const void* block) {
  for (Slot& slot : Slots())
    if (slot.data.load(std::memory_order_acquire) == block) return &slot;
  return nullptr;
}

void GiveLarge(Slot* slot) {
  slot->data.store(nullptr, std::memory_order_relaxed);
  slot->buffer.Free();
  slot->taken.store(false, std::memory_order_release);
}

}  // namespace

void* SdlMalloc(size_t bytes) {
  if (bytes >= kSdlLargeBlock)
    if (void* block = TakeLarge(bytes, false)) return block;
  return std::malloc(bytes);
}

void* SdlCalloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  if (count * size >= kSdlLargeBlock)
    if (void* block = TakeLarge(count * size, true)) return block;
  return std::calloc(count, size);
}

void* SdlRealloc(void* block, size_t bytes) {
  Slot* slot = block ? FindLarge(block) : nullptr;
  if (!slot) {
    if (!block) return SdlMalloc(bytes);
    return std::realloc(block, bytes);
  }
  void* moved = SdlMalloc(bytes);
  if (!moved) return nullptr;  // the old block stays, as realloc leaves it
  std::memcpy(moved, block, std::min(bytes, slot->buffer.Size()));
  GiveLarge(slot);
  return moved;
}

void SdlFree(void* block) {
  if (!block) return;
  if (Slot* slot = FindLarge(block))
    GiveLarge(slot);
  else
    std::free(block);
}

void UseSdlAllocator() {
  static std::once_flag once;
  std::call_once(once, [] { SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree); });
}

}  // namespace host
