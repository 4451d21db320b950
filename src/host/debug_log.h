// Debug traces ("[EC_COMPLETE]" and the like) on standard error, only when
// enabled (the debug switch of the game, or GAME_DEBUG_LOG in the environment).
#pragma once

namespace host {

void EnableDebugLog(bool on);
bool DebugLogEnabled();
// printf-style; the text is written as it stands (bytes of the build's encoding).
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host
