// Writes the demo game folder. Usage: make-demo <folder>
#include <cstdio>

#include "demo/demo_game.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo <folder>\n");
    return 2;
  }
  return demo::WriteDemoGame(argv[1]) ? 0 : 1;
}
