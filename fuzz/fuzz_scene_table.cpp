// libs: game_sysdata
// Indexes arbitrary bytes as a scene table and walks every scene and part.
#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "support/scene_table_writer.h"
#include "sysdata/scene_table.h"

std::vector<std::vector<uint8_t>> FuzzSeeds() {
  using testsupport::SceneTableBytes;
  return {SceneTableBytes({{{-5, {3, -4}}, {7, {}}}, {}, {{9, {1, 2, 3}}}}), SceneTableBytes({{{2, {1}}}}, 0)};
}

// Keeps the reads from being optimised away.
volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  static CSceneTable table;
  table.LoadImage({data, size});
  int64_t sum = 0;
  for (int32_t g = -1; g <= table.GetGroupCount(); ++g) {
    sum += table.GetMarkedSceneCount(g);
    for (int32_t s = -1; s <= table.GetSceneCount(g); ++s) {
      sum += int64_t(table.GetSceneScript(g, s)) + table.IsSceneMarked(g, s);
      for (int32_t p = -1; p <= table.GetPartCount(g, s); ++p)
        sum += int64_t(table.GetPartLabel(g, s, p)) + table.GetPartCheckLabel(g, s, p);
    }
  }
  g_sink = sum;
  return 0;
}
