#include "support/game_harness.h"

#include "graphics/screen_buffer.h"
#include "support/table_writer.h"

namespace testsupport {

void GameHarness::RunFrames(int count, int32_t elapsed) {
  if (!game_) return;
  for (int i = 0; i < count; ++i) game_->RunFrame(elapsed < 0 ? game_->GetFrameTime() : elapsed);
}

const uint32_t* GameHarness::ScreenPixels() const { return GetScreenPixels(); }
int GameHarness::ScreenWidth() const { return GetScreenWidth(); }
int GameHarness::ScreenHeight() const { return GetScreenHeight(); }

uint32_t GameHarness::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= ScreenWidth() || y >= ScreenHeight()) return 0;
  return ScreenPixels()[size_t(y) * size_t(ScreenWidth()) + size_t(x)];
}

std::vector<std::string> GameHarness::BoxLines() const {
  std::vector<std::string> lines;
  for (const Box& b : boxes_.boxes) lines.push_back(b.caption + ": " + b.text);
  return lines;
}

void WriteMinimalGameFiles(const TempGameFolder& folder,
                           const std::vector<std::pair<std::string, std::string>>& gameKeys) {
  folder.Write("init/game.xtx", XtxFromPairs(gameKeys));
  folder.Write("init/dataFile.xtx", "");
  for (const char* name : {"spt/project.xtx", "spt/bgmlist.xtx", "spt/selist.xtx", "spt/charaname.xtx",
                           "spt/function.xtx", "spt/command.xtx", "kel/systemse.xtx"})
    folder.Write(name, "");
  folder.Write("spt/var.fxf", InvertBytes(""));
}

}  // namespace testsupport
