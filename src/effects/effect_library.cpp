/*
 * Passes file opening to the host's game folder and supplies fixed values for the build stamp and
 * wheel-message hooks.
 */
#include "effects/effect_library.h"

#include "host/game_folder.h"

std::FILE* OpenFileStream(const char* name, const char* mode) {
  return name ? host::OpenGameFileStream(name, mode) : nullptr;
}

const char* GetEffectLibraryDate() { return "Sep 28 2006"; }
const char* GetEffectLibraryTime() { return "20:03:24"; }

void RegisterWheelMessage() {}

unsigned TranslateWheelMessage(unsigned message) { return message; }
