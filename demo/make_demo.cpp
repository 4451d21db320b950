// Writes the demo game folder: the settings, tables and script lists the
// game reads at start-up, and the start screen's colour. Usage:
//   make-demo <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scene_table_writer.h"
#include "support/table_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path path = root / rel;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "make-demo: cannot write %s\n", path.string().c_str());
  return bool(out);
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo <folder>\n");
    return 2;
  }
  using testsupport::XtxFromPairs;
  const std::filesystem::path root = argv[1];
  bool ok = WriteFile(root, "init/game.xtx", XtxFromPairs({{"frameTime", "33"}}));
  ok &= WriteFile(root, "init/dataFile.xtx", "");
  ok &= WriteFile(root, "init/mainControl.xtx", "");
  // The start screen: a deep blue, then on to the title.
  ok &= WriteFile(root, "init/nothing.xtx",
                  XtxFromPairs({{"fillColorR", "24"}, {"fillColorG", "40"}, {"fillColorB", "96"}, {"nextMode", "title"}}));
  for (const char* name : {"spt/project.xtx", "spt/bgmlist.xtx", "spt/selist.xtx", "spt/charaname.xtx",
                           "spt/function.xtx", "spt/command.xtx", "kel/systemse.xtx", "kel/sceneVoice.xtx"})
    ok &= WriteFile(root, name, "");
  ok &= WriteFile(root, "spt/var.fxf", Bytes(testsupport::InvertBytes("")));
  ok &= WriteFile(root, "spt/scene.dat", Bytes(testsupport::SceneTableBytes({{{2, {1}}}})));
  std::error_code ec;
  std::filesystem::create_directories(root / "sav", ec);  // where the system file and saves go
  return ok && !ec ? 0 : 1;
}
