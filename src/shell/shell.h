// The application shell: settings, start-up checks, window and main loop.
#pragma once

// Runs the whole program; returns the process exit code.
int RunGame();
