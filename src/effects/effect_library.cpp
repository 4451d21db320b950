#include "effects/effect_library.h"

#include <string>

#include "host/game_folder.h"

std::FILE* OpenFileStream(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  // Writing and appending may create the file; reading needs it.
  const bool creates = mode[0] == 'w' || mode[0] == 'a';
  std::string disk;
  if (!host::ResolveGamePath(name, &disk, creates)) return nullptr;
  return std::fopen(disk.c_str(), mode);
}

const char* GetEffectLibraryDate() { return "Sep 28 2006"; }
const char* GetEffectLibraryTime() { return "20:03:24"; }

void RegisterWheelMessage() {}

unsigned TranslateWheelMessage(unsigned message) { return message; }
