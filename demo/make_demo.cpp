// Writes the demo game folder, or prints the scripted input of its first
// play that dumps the contact sheet's screens (for scripts/screenshot-demo.sh).
// Usage: make-demo <folder> | make-demo --sheet-script
#include <cstdio>
#include <string>

#include "demo/demo_game.h"
#include "demo/demo_play.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--sheet-script") {
    std::puts(demo::FirstPlay().SheetScript().c_str());
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo <folder> | make-demo --sheet-script\n");
    return 2;
  }
  return demo::WriteDemoGame(argv[1]) ? 0 : 1;
}
