// The end of the program: once everything is written and released, the
// process ends at once, without the exit handlers of the libraries it loaded
// (the movie libraries and their codecs alone spend tens of milliseconds in
// theirs, after the player has already seen the window go).
#pragma once

namespace host {

// Flushes the standard streams, runs the leak check of a sanitizer build and
// ends the process with the code.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace host
