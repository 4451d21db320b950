/*
 * Answers separate questions about the machine through SDL, pthreads, the processor and the C
 * library. The answers do not depend on each other; the one piece of state kept here is the
 * replaceable source of the local time.
 */
#include "host/system_info.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/time.h>

#include <ctime>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "host/window.h"

namespace host {

void RunThreadAtIdlePriority() {
  // SCHED_IDLE requires priority 0, hence the zeroed parameter. The result is not checked: if the
  // call is refused, the thread runs on at its old priority.
  sched_param idle{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
}

bool QueryDesktop(DesktopMode* out, std::string* error) {
  // Takes a counted use of video and gives it back below, so this works before any window exists
  // and does not disturb one that does.
  if (!StartVideo(error)) return false;
  SDL_DisplayMode mode{};
  bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (ok) {
    // Counts whole bytes of storage, so a 5-5-5 mode gives 2 * 8 = 16, not 15.
    out->bitsPerPixel = int(SDL_BYTESPERPIXEL(mode.format)) * 8;
    out->width = mode.w;
    out->height = mode.h;
    const char* driver = SDL_GetCurrentVideoDriver();
    out->headless = driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
  }
  StopVideo();
  return ok;
}

bool CpuHasMmx() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid checks that the identification instruction and leaf 1 exist.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & (1u << 23)) != 0;
#else
  return true;
#endif
}

namespace {
LocalTimeSource g_localTimeSource = nullptr;
}  // namespace

void SetLocalTimeSource(LocalTimeSource source) { g_localTimeSource = source; }

LocalTime GetLocalTime() {
  if (g_localTimeSource) return g_localTimeSource();
  timeval tv{};
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm t{};
  localtime_r(&secs, &t);
  LocalTime lt{};
  lt.year = uint16_t(t.tm_year + 1900);
  lt.month = uint16_t(t.tm_mon + 1);
  lt.dayOfWeek = uint16_t(t.tm_wday);
  lt.day = uint16_t(t.tm_mday);
  lt.hour = uint16_t(t.tm_hour);
  lt.minute = uint16_t(t.tm_min);
  // A leap second can read as 60; it is held at 59.
  lt.second = uint16_t(t.tm_sec > 59 ? 59 : t.tm_sec);
  lt.milliseconds = uint16_t(tv.tv_usec / 1000);
  return lt;
}

}  // namespace host
