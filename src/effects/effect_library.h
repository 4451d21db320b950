// Small services of the effect library used outside it: the file-open
// forwarder of the loaders, the library's build stamp for the version log and
// the translation of the old wheel-driver message for the window procedure.
#pragma once

#include <cstdio>

// Opens a game-folder file (a backslash path relative to the game folder) as
// a buffered stream with the given fopen mode ("rb", "wb", "ab"); null when it
// cannot be opened or the path is refused.
std::FILE* OpenFileStream(const char* name, const char* mode);

const char* GetEffectLibraryDate();  // "Sep 28 2006"
const char* GetEffectLibraryTime();  // "20:03:24"

// The old wheel-driver message exists only on platform versions this program
// never runs on, so nothing is registered and every message passes unchanged.
void RegisterWheelMessage();
unsigned TranslateWheelMessage(unsigned message);
