// Writes the demo game folder (its words in Japanese for game-sjis, or in
// Chinese for game-gb), or prints the scripted input of its first play that
// dumps the contact sheet's screens (for scripts/screenshot-demo.sh), or the
// input of the first or second play that dumps the screen of every mark of
// it (to look at them).
// Usage: make-demo [--chinese] <folder> | make-demo --sheet-script | make-demo --dump-script first|second
#include <cstdio>
#include <string>

#include "demo/demo_game.h"
#include "demo/demo_play.h"

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--sheet-script") {
    std::puts(demo::FirstPlay().SheetScript().c_str());
    return 0;
  }
  if (argc == 3 && first == "--dump-script" && (std::string(argv[2]) == "first" || std::string(argv[2]) == "second")) {
    const demo::Play play = std::string(argv[2]) == "first" ? demo::FirstPlay() : demo::SecondPlay();
    std::puts((play.Script() + play.Dumps()).c_str());
    return 0;
  }
  if (argc == 2 && first[0] != '-') return demo::WriteDemoGame(first) ? 0 : 1;
  if (argc == 3 && first == "--chinese") return demo::WriteDemoGame(argv[2], demo::Language::kChinese) ? 0 : 1;
  std::fprintf(stderr, "usage: make-demo [--chinese] <folder> | make-demo --sheet-script | make-demo --dump-script first|second\n");
  return 2;
}
