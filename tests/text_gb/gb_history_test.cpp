// The message history in the GB2312 build: the history screen's own texts
// and the lines the choice screen writes into the history come in the
// build's encoding (their '#' markup codes stay the writer's Shift-JIS pairs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "host/text_codec.h"
#include "screens/back_log.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"

namespace {

using namespace testsupport::sx;

// The text as the player reads it: the markup codes left out, the rest
// decoded as the build decodes it.
std::string Shown(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#') {
      i += 2;
      continue;
    }
    plain += text[i];
  }
  return host::ToUtf8(plain);
}

TEST(Gb2312History, TheHistoryScreensOwnTextsAreInTheBuildsEncoding) {
  testsupport::GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  CGame& game = h.Start();
  const auto* history = dynamic_cast<CBackLog*>(game.GetModeClass(mode::kBackLog));
  ASSERT_NE(history, nullptr);
  const CBackLog::Layout& l = history->GetLayout();
  EXPECT_EQ(Shown(l.titleMessage), "回想····");
  std::string bar;
  for (int i = 0; i < 23; ++i) bar += "—";
  EXPECT_EQ(Shown(l.barMessage), bar);
  EXPECT_EQ(Shown(l.firstMessage), "　过去、それは单なる通过点の集まり···　");
  EXPECT_EQ(Shown(l.upMessage), "▲");
  EXPECT_EQ(Shown(l.downMessage), "↓");
  EXPECT_EQ(Shown(l.voiceMessage), "★");
  // The markup stays: the title in orange, the arrows in light blue.
  EXPECT_EQ(l.titleMessage.substr(0, 3), "#\x9E\xF2");
  EXPECT_EQ(l.upMessage.substr(0, 3), "#\x90\x85");
}

TEST(Gb2312History, AChoiceThatRunsOutOfTimeWritesItsLinesInTheBuildsEncoding) {
  testsupport::ScriptAssembler a;
  a.Choice({"one", "two"}, 5, {}, 2, 200);
  a.BlockStart();
  a.Case(2);
  a.Block([&] { a.Expression(Set(Var(300), Num(2))); });
  a.BlockEnd();
  a.Message("after", 9);
  testsupport::GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  const auto* history = dynamic_cast<CBackLog*>(game.GetModeClass(mode::kBackLog));
  ASSERT_NE(history, nullptr);
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(12, 40);
  ASSERT_EQ(game.GetVariable(300), 2);
  std::vector<std::string> lines;
  for (int back = 9; back >= 1; --back) lines.push_back(Shown(history->GetText(history->GetWritePos() - back)));
  const std::string separator = "　　　　　　　　　　　　·";
  EXPECT_EQ(lines, (std::vector<std::string>{"　", "选择肢", "one", "two", "制限时间オ—バ—", separator, separator,
                                             separator, "after"}));
}

}  // namespace
