#include "host/process_end.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_LEAK_CHECK 1
#endif
#endif

#ifdef GAME_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace host {

void EndProcess(int exitCode) {
  std::fflush(nullptr);
#ifdef GAME_LEAK_CHECK
  // The check the exit handlers would have run; it ends the process itself on a leak.
  __lsan_do_leak_check();
#endif
  ::_exit(exitCode);
}

}  // namespace host
