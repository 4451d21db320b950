// The version lines (numeric-pad * key): one debug line per library with its
// build date and time.
#include <cstdio>

#include "base/util_library.h"
#include "core/common_game.h"
#include "core/core_library.h"
#include "effects/effect_library.h"
#include "platform/direct_draw_display.h"

const char* GetCoreLibBuildDate() { return "Sep 28 2006"; }
const char* GetCoreLibBuildTime() { return "19:49:13"; }

void CCommonGame::PrintVersionLines() {
  struct Stamp {
    const char* format;
    const char* date;
    const char* time;
  };
  // Each format takes exactly two strings, the date first and the time second; a new row must keep
  // that, since the call below passes both whatever the format says.
  const Stamp stamps[] = {
      {"DorvDirectXLib : %s , %s", GetDirectXLibraryDate(), GetDirectXLibraryTime()},
      {"VEZEREV : %s , %s", GetEffectLibraryDate(), GetEffectLibraryTime()},
      {"QVXUtilLib : %s , %s", GetUtilLibDate(), GetUtilLibTime()},
      {"QVXLib : %s , %s", GetCoreLibBuildDate(), GetCoreLibBuildTime()},
  };
  for (const Stamp& s : stamps) {
    char line[256];
    // A line longer than 255 characters is cut and still ends in a null, so a long stamp cannot
    // run past the buffer.
    std::snprintf(line, sizeof line, s.format, s.date, s.time);
    AddDebugLine(line);
  }
}
