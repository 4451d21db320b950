// Program entry: the game folder is the working directory; there are no
// command-line options. The process ends as soon as the game has let the
// folder go.
#include "host/process_end.h"
#include "shell/shell.h"

int main() { host::EndProcess(RunGame()); }
