// SDL's own memory through the program's allocator. SDL clears the few
// blocks of screen size it makes (the window's surface, a software
// texture) as soon as it makes them; taken from the heap, each costs a page
// fault for every four kilobytes, so they come from the page store instead,
// whole pages backed by huge pages where the system has them.
#pragma once

#include <cstddef>

namespace host {

// The least block that SDL gets from the page store.
constexpr size_t kSdlLargeBlock = size_t(1) << 20;

// Hands SDL the four functions below; the first call only, and before SDL
// starts a subsystem. Blocks SDL took from the C library before are freed
// there still.
void UseSdlAllocator();

// The functions SDL is given, with the C library's contract. A block of
// kSdlLargeBlock bytes or more is a page block; a free or resize of any
// other pointer goes to the C library.
void* SdlMalloc(size_t bytes);
void* SdlCalloc(size_t count, size_t size);
void* SdlRealloc(void* block, size_t bytes);
void SdlFree(void* block);

}  // namespace host
