/*
 * Ends the process, running exit handlers only in address-sanitizer builds.
 */
#include "host/process_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_LEAK_CHECK 1
#endif
#endif

namespace host {

bool EndSkipsExitHandlers() {
#ifdef GAME_LEAK_CHECK
  return false;
#else
  return true;
#endif
}

void EndProcess(int exitCode) {
  // Needed before _exit, which would drop whatever the stdio buffers still hold.
  std::fflush(nullptr);
  if (!EndSkipsExitHandlers()) std::exit(exitCode);
  ::_exit(exitCode);
}

}  // namespace host
