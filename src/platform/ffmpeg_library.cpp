#include "platform/ffmpeg_library.h"

#if GAME_HAVE_FFMPEG

#include <dlfcn.h>

#include <atomic>

#include "host/debug_log.h"
#include "platform/library_pages.h"

namespace platform::movie {
namespace {

// The libraries this build was compiled against, by their versioned names.
constexpr const char* kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
constexpr size_t kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

FfmpegFunctions g_functions;
// The read-only pages of every library loaded once the movie libraries are:
// theirs, whose loading touches some 20 MB of them, and the program's own,
// whose start (fonts, window, sound) touched many that it never reads again.
// Made once and never destroyed, as the libraries stay (the loading thread
// may still be at work when the program ends).
const LibraryPages* g_pages = nullptr;
std::atomic<bool> g_loaded{false};  // set once the libraries and g_pages are ready

template <typename Pointer>
bool Find(void* const (&handles)[kLibraryCount], const char* name, Pointer* out) {
  for (void* handle : handles) {
    if (void* found = dlsym(handle, name)) {
      *out = reinterpret_cast<Pointer>(found);
      return true;
    }
  }
  host::DebugLog("[movie] %s is missing from the movie libraries", name);
  return false;
}

bool Open() {
  void* handles[kLibraryCount] = {};
  for (size_t i = 0; i < kLibraryCount; ++i) {
    // What the program's start and each library's loading touched goes
    // before the next library is loaded: the codecs' loading alone touches
    // some 10 MB of pages, the five together 20 MB.
    LibraryPages::LoadedSince({}).Release();
    // Kept open for the rest of the run.
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      host::DebugLog("[movie] %s", dlerror());
      return false;
    }
  }
  bool found = true;
#define GAME_FFMPEG_FIND(name) found = Find(handles, #name, &g_functions.name) && found;
  GAME_FFMPEG_FUNCTIONS(GAME_FFMPEG_FIND)
#undef GAME_FFMPEG_FIND
  // Over a hundred libraries with their codecs, of which a movie runs a
  // few, beside those the program started with.
  g_pages = new LibraryPages(LibraryPages::LoadedSince({}));
  g_loaded.store(found, std::memory_order_release);
  return found;
}

}  // namespace

bool LoadFfmpeg() {
  static const bool loaded = Open();
  return loaded;
}

const FfmpegFunctions& Ffmpeg() { return g_functions; }

void ReleaseFfmpegPages() {
  if (g_loaded.load(std::memory_order_acquire)) g_pages->Release();
}

}  // namespace platform::movie

#endif
