/*
 * Writes printf-style traces to standard error, one line per call, while a module-level switch is
 * on.
 */
#include "host/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {
// Only the variable's presence counts, not its value.
bool g_enabled = std::getenv("GAME_DEBUG_LOG") != nullptr;
}

void EnableDebugLog(bool on) { g_enabled = on; }
bool DebugLogEnabled() { return g_enabled; }

void DebugLog(const char* format, ...) {
  if (!g_enabled) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

}  // namespace host
