#include "demo/demo_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scene_table_writer.h"
#include "support/table_writer.h"

namespace demo {
namespace {

using testsupport::XtxFromPairs;

class FolderWriter {
 public:
  explicit FolderWriter(std::filesystem::path root) : root_(std::move(root)) {}
  void Write(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path path = root_ / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "demo: cannot write %s\n", path.string().c_str());
      ok_ = false;
    }
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    Write(rel, std::string(bytes.begin(), bytes.end()));
  }
  void MakeFolder(const std::string& rel) {
    std::error_code ec;
    std::filesystem::create_directories(root_ / rel, ec);
    if (ec) ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path root_;
  bool ok_ = true;
};

std::string Int(int v) { return std::to_string(v); }

void WriteSettings(FolderWriter& out) {
  out.Write("init/game.xtx", XtxFromPairs({{"frameTime", Int(kFrameTime)}}));
  out.Write("init/dataFile.xtx", "");
  out.Write("init/mainControl.xtx", "");
  out.Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", Int((kStartColour >> 16) & 0xFF)},
                                              {"fillColorG", Int((kStartColour >> 8) & 0xFF)},
                                              {"fillColorB", Int(kStartColour & 0xFF)},
                                              {"nextMode", "title"}}));
}

void WriteTables(FolderWriter& out) {
  for (const char* name : {"spt/project.xtx", "spt/bgmlist.xtx", "spt/selist.xtx", "spt/charaname.xtx",
                           "spt/function.xtx", "spt/command.xtx", "kel/systemse.xtx", "kel/sceneVoice.xtx"})
    out.Write(name, "");
  out.Write("spt/var.fxf", testsupport::InvertBytes(""));
  out.Write("spt/scene.dat", testsupport::SceneTableBytes({{{2, {1}}}}));
}

}  // namespace

bool WriteDemoGame(const std::string& root) {
  FolderWriter out(root);
  WriteSettings(out);
  WriteTables(out);
  out.MakeFolder("sav");  // where the system file and the saves go
  return out.Ok();
}

}  // namespace demo
