// Program entry: the game folder is the working directory; there are no
// command-line options.
#include "shell/shell.h"

int main() { return RunGame(); }
