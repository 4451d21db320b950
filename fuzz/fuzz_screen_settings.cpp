// libs: game_product game_screens
// Reads arbitrary bytes as the settings section of a screen: the first byte
// picks one of the game's screens (or the flow-chart map), the rest is
// written as every section file that screen reads, and the screen is built
// on a running game, reading its settings as it does at start, and freed.
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/mode_factory.h"
#include "core/mode_table.h"
#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "product/chart_map.h"
#include "support/game_harness.h"
#include "support/screen_modes.h"
#include "text/config_file.h"

namespace {

constexpr size_t kScreenCount = std::size(testsupport::kScreenModes);

std::unique_ptr<CCommonGeneral> Build(CCommonGame* game, int32_t m) {
  if (m == mode::kChartMap) return std::make_unique<CChartMap>(game);
  return std::unique_ptr<CCommonGeneral>(CreateEngineScreen(game, m));
}

std::string DiskPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

struct Game {
  testsupport::GameHarness harness;
  // The section files each screen reads while it is built.
  std::map<int32_t, std::set<std::string>> sections;
};

Game& TheGame() {
  static Game* g = [] {
    host::SetMessageBoxHandler([](auto, auto, int) { return 1; });
    auto* game = new Game;
    testsupport::WriteMinimalGameFiles(game->harness.Folder());
    CCommonGame* running = &game->harness.Start();
    for (int32_t m : testsupport::kScreenModes) {
      std::set<std::string>& files = game->sections[m];
      ObserveSettingLookUpsForTesting([&files](const std::string& path, const char*) {
        if (path.rfind("init\\", 0) == 0 && path != "init\\game.xtx") files.insert(path);
      });
      Build(running, m);
      ObserveSettingLookUpsForTesting({});
    }
    return game;
  }();
  return *g;
}

std::string Section(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  std::string text;
  for (const auto& [k, v] : pairs) text += std::string(k) + "," + v + "\r\n";
  return text;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  const std::string layouts[] = {
      Section({{"printX", "2147483647"}, {"nextY", "-2147483648"}, {"printLines", "300"}, {"fontSize", "0"}}),
      Section({{"messagePrintY", "2147483647"}, {"cursorSizeY", "99999"}, {"cursorAnimePattern", "-1"},
               {"enterFadeInType", "3"}, {"enterFadeInTime", "2147483647"}}),
      Section({{"picNumberX", "0"}, {"picNumberY", "-5"}, {"scrollTimeX", "0"}, {"bgmNumber", "2147483647"},
               {"exitFadeOutType", "1"}, {"exitFadeOutColorR", "999"}}),
  };
  std::vector<std::vector<uint8_t>> seeds;
  for (size_t m = 0; m < kScreenCount; ++m) {
    const std::string& text = layouts[m % 3];
    std::vector<uint8_t> seed{uint8_t(m)};
    seed.insert(seed.end(), text.begin(), text.end());
    seeds.push_back(seed);
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Game& game = TheGame();
  const int32_t m = testsupport::kScreenModes[data[0] % kScreenCount];
  const std::vector<uint8_t> section(data + 1, data + size);
  for (const std::string& path : game.sections[m]) game.harness.Folder().Write(DiskPath(path), section);
  Build(&game.harness.Game(), m);
  return 0;
}
