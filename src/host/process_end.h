// The end of the program: once everything is written and released, the
// process ends at once, without the exit handlers of the libraries it loaded
// (the movie libraries and their codecs alone spend tens of milliseconds in
// theirs, after the player has already seen the window go).
#pragma once

namespace host {

// Whether EndProcess skips the exit handlers. A sanitizer build runs them:
// its leak check belongs after the teardown of everything the libraries and
// the program's own caches hold, some of it referred to only from memory the
// check does not scan while the program still runs.
bool EndSkipsExitHandlers();

// Flushes the standard streams and ends the process with the code.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace host
