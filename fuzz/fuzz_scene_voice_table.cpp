// libs: game_sysdata
// Indexes arbitrary text as the scene gallery's voice table and reads every entry.
#include <string>

#include "fuzz_seeds.h"
#include "host/message_box.h"
#include "sysdata/scene_voice_table.h"

// Walks the table by group, entry and line, stepping one place outside each range, and sums what
// the getters return into a volatile. The seed has two bracketed headings and three @ lines, the
// last without commas.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
  std::string a = "[chara1]\r\n@s01,!,text1,#3\r\n@s02,voice02,line,line,#0,#31\r\n[chara2]\r\n@s03\r\n";
  return {std::vector<uint8_t>(a.begin(), a.end())};
}

// Keeps the reads from being optimised away.
volatile size_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (host::SetMessageBoxHandler([](auto, auto, int) { return 1; }), true);
  (void)quiet;
  // The table outlives the call, so each load runs over whatever the previous input left.
  static CSceneVoiceTable table;
  table.LoadText(data, size);
  size_t sum = 0;
  // With 2 groups, g takes -1, 0, 1 and 2.
  for (int32_t g = -1; g <= table.GetGroupCount(); ++g) {
    for (int32_t e = -1; e <= table.GetEntryCount(g); ++e) {
      const char* name = table.GetEntryName(g, e);
      const char* voice = table.GetEntryVoice(g, e);
      // A null name or voice adds nothing.
      sum += (name ? std::char_traits<char>::length(name) : 0) + (voice ? 1 : 0) + size_t(table.GetEntryFlags(g, e));
      for (int32_t i = -1; i <= table.GetEntryLineCount(g, e); ++i) {
        const char* text = table.GetEntryText(g, e, i);
        sum += text ? std::char_traits<char>::length(text) : 0;
      }
    }
  }
  g_sink = sum;
  return 0;
}
