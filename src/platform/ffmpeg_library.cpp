/*
 * Opens the movie libraries at run time and fills one table of function pointers from them.
 * LoadFfmpeg runs Open once; Open loads the libraries in list order, then has Find look up each
 * listed function across all of them. Ffmpeg returns the table, whose pointers are null until
 * then.
 */
#include "platform/ffmpeg_library.h"

#if GAME_HAVE_FFMPEG

#include <dlfcn.h>

#include "host/debug_log.h"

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
    // Kept open for the rest of the run.
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      host::DebugLog("[movie] %s", dlerror());
      return false;
    }
  }
  bool found = true;
// Find stands before && so that it runs even after a miss, and the log names every missing
// function, not just the first.
#define GAME_FFMPEG_FIND(name) found = Find(handles, #name, &g_functions.name) && found;
  GAME_FFMPEG_FUNCTIONS(GAME_FFMPEG_FIND)
#undef GAME_FFMPEG_FIND
  return found;
}

}  // namespace

bool LoadFfmpeg() {
  // The static's initialisation runs once even with several threads calling; a failure is
  // remembered and not tried again.
  static const bool loaded = Open();
  return loaded;
}

const FfmpegFunctions& Ffmpeg() { return g_functions; }

}  // namespace platform::movie

#endif
