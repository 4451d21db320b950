// A script that cannot be loaded or stops on a bad record says so once, in a
// box naming the script and the reason, and the game goes on running frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_harness.h"
#include "support/script_assembler.h"

using testsupport::GameHarness;

namespace {

struct Case {
  std::string what;
  std::vector<uint8_t> script;  // spt\sys.spt; none when empty
  std::string reason;           // a part of the box's text
};

// A script whose first record is fine and whose second claims more words
// than the file holds.
std::vector<uint8_t> BadRecordScript() {
  testsupport::ScriptAssembler a;
  a.CountDownWait(0);
  a.Words({0x7FFFFFFF, 1, 2});
  return a.Build();
}

}  // namespace

TEST(ScriptError, AScriptThatCannotRunShowsItsReasonOnce) {
  const Case cases[] = {
      {"missing script", {}, "Script File not found:spt\\sys.spt"},
      {"record longer than the script", BadRecordScript(), "spt\\sys.spt: Bad script record length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    testsupport::WriteMinimalGameFiles(h.Folder());
    if (!c.script.empty()) h.Folder().Write("spt/sys.spt", c.script);
    CCommonGame& game = h.Start();
    game.NewGame(0, 0, -1, 0);
    h.RunFrames(3);
    game.SetScriptRunFlag(1);  // run again: the same failure is not shown again
    h.RunFrames(3);
    std::vector<std::string> lines;
    for (const std::string& line : h.BoxLines())
      if (line.rfind("Script error: ", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << (h.BoxLines().empty() ? "" : h.BoxLines()[0]);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}
