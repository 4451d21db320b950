// A game saved at a timed choice through the save screen and loaded through
// the load screen: after a restart of the program, and in the same run while
// another choice is open. The loaded choice shows the saved prompt and
// choices with the time that was left, and a click answers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.h"
#include "core/mode_table.h"
#include "core/save_records.h"
#include "core/script_codes.h"
#include "screens/select_message.h"
#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

namespace {

using testsupport::ScriptAssembler;
using testsupport::XtxFromPairs;
using namespace testsupport::sx;

constexpr int32_t kLimit = 8000, kDefault = 2;
// The third choice is longer than a saved line holds.
const std::string kLong = "three" + std::string(195, 'x');
const std::string kLongSaved = kLong.substr(0, 126);
constexpr int kFrameMs = 50;
// Slot 0 of the save and load screens' first page.
constexpr int kSlotX = 105, kSlotY = 133;

class ChoiceSave : public ::testing::Test {
 protected:
  // A timed choice of three under one prompt line, whose cases set variable
  // 300, then a choice of two, whose cases set variable 301, then a line.
  void WriteFiles() {
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("init/SelectMessage.xtx", XtxFromPairs({{"optionOk", "1"}, {"timeLimitOptionOk", "1"}}));
    h.Folder().Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", "0"}, {"fillColorG", "0"}, {"fillColorB", "0"}}));
    h.Folder().Write("dwq/bg/bg001.dwq", testsupport::CodedPictureFile(1, 800, 600));
    h.Folder().MakeFolder("sav");
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    a.Choice({"one", "two", kLong}, 5, {"#which"}, kDefault, kLimit);
    Cases(a, 300, 4);
    a.Choice({"red", "blue"}, 6);
    Cases(a, 301, 3);
    a.Message("after", 9);
    h.Folder().Write("spt/sys.spt", a.Build());
  }
  static void Cases(ScriptAssembler& a, int32_t variable, int32_t count) {
    a.BlockStart();
    for (int32_t c = 1; c <= count; ++c) {
      a.Case(c);
      a.Block([&] { a.Expression(Set(Var(variable), Num(c))); });
    }
    a.BlockEnd();
  }
  void Start(bool newGame) {
    game = &h.Start();
    game->SetMouseSystemQuery(&mouse);
    choice = dynamic_cast<CSelectMessage*>(game->GetModeClass(mode::kSelectMessage));
    ASSERT_NE(choice, nullptr);
    if (newGame) {
      game->NewGame(0, 0, -1, 0);
      ASSERT_TRUE(Reach(mode::kSelectMessage));
    }
  }
  void Restart(bool newGame) {
    game->SetMouseSystemQuery(nullptr);
    h.Stop();
    Start(newGame);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frame(int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(1, kFrameMs);
  }
  bool Reach(int32_t m) {
    for (int i = 0; i < 40 && game->GetCurrentMode() != m; ++i) Frame();
    return game->GetCurrentMode() == m;
  }
  void Key(int key) {
    testsupport::SendKey(game, key);
    Frame();
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1, kFrameMs);
  }
  // The saved game comes back through slot 0 of the load screen.
  void LoadSlot0() {
    for (int i = 0; i < 6; ++i) Frame(kSlotX, kSlotY);
    Click(kSlotX, kSlotY);
    ASSERT_TRUE(Reach(mode::kSelectMessage));
  }
  // A point on choice row i, below the prompt line.
  static int RowY(int i) { return 383 - 2 + 30 * (1 + i) + 5; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> texts;
    for (int32_t n = 0; n < choice->GetChoiceCount() + choice->GetPromptLineCount(); ++n)
      texts.push_back(choice->GetChoiceText(n));
    return texts;
  }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
  CSelectMessage* choice = nullptr;
};

TEST_F(ChoiceSave, ATimedChoiceSavedAndLoadedComesBackWithItsTextsAndTimeAndAnswers) {
  WriteFiles();
  Start(true);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectMessage);
  Key('S');
  ASSERT_TRUE(Reach(mode::kSave));
  const int32_t left = choice->GetRemainingTime();
  ASSERT_GT(left, 0);
  ASSERT_LT(left, kLimit - 10 * kFrameMs);
  for (int i = 0; i < 6; ++i) Frame(kSlotX, kSlotY);
  Click(kSlotX, kSlotY);
  for (int i = 0; i < 10; ++i) Frame(kSlotX, kSlotY);
  ASSERT_TRUE(h.Folder().Exists("sav/data0.sav") || h.Folder().Exists("sav/data1.sav"));

  // The program starts again and opens the load screen from nothing.
  Restart(false);
  game->SetNextMode(mode::kLoad);
  game->ChangeMode();
  LoadSlot0();
  const std::vector<std::string> saved = {"which", "one", "two", kLongSaved};
  EXPECT_EQ(choice->GetPromptLineCount(), 1);
  EXPECT_EQ(choice->GetChoiceCount(), 3);
  EXPECT_EQ(Entries(), saved);
  EXPECT_EQ(choice->GetTimeLimit(), kLimit);
  EXPECT_EQ(choice->GetDefaultAnswer(), kDefault);
  EXPECT_LE(choice->GetRemainingTime(), left);
  EXPECT_GE(choice->GetRemainingTime(), left - kFrameMs);
  // The shown rows answer: "two" goes on along its case to the next choice.
  mouse.MoveTo(70, RowY(1));
  Frame(70, RowY(1));
  EXPECT_EQ(choice->GetHover(), 1);
  Click(70, RowY(1));
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(game->GetVariable(300), 2);
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectMessage);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(choice->GetTimeLimit(), 0);

  // Loaded while the second choice is open: the saved one is shown.
  Key('L');
  ASSERT_TRUE(Reach(mode::kLoad));
  LoadSlot0();
  EXPECT_EQ(Entries(), saved);
  EXPECT_EQ(choice->GetTimeLimit(), kLimit);
  EXPECT_GE(choice->GetRemainingTime(), left - kFrameMs);
  Click(70, RowY(2));
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(game->GetVariable(300), 3);
  EXPECT_EQ(game->GetVariable(301), 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"red", "blue"}));
  EXPECT_TRUE(h.BoxLines().empty());
}

// The save file holds the choice's time limit, default answer and time left
// in its game status and the prompt and choices as its message lines, each
// cut to 126 bytes and two zero bytes.
TEST_F(ChoiceSave, TheFileKeepsTheChoiceTimesAndEntries) {
  WriteFiles();
  Start(true);
  for (int i = 0; i < 4; ++i) Frame();
  Key('S');
  ASSERT_TRUE(Reach(mode::kSave));
  const int32_t left = choice->GetRemainingTime();
  for (int i = 0; i < 6; ++i) Frame(kSlotX, kSlotY);
  Click(kSlotX, kSlotY);
  for (int i = 0; i < 10; ++i) Frame(kSlotX, kSlotY);
  std::vector<uint8_t> file;
  for (const char* name : {"sav/data0.sav", "sav/data1.sav"})
    if (h.Folder().Exists(name)) file = h.Folder().Read(name);
  ASSERT_GE(file.size(), 82640u + saverec::kMessageBytes);
  // GAMESTATUS and MESSAGE at their places in the file.
  const uint8_t* status = file.data() + 96;
  EXPECT_EQ(base::LoadI32(status + saverec::kSavedMode), mode::kSelectMessage);
  EXPECT_EQ(base::LoadI32(status + saverec::kChoiceTimeLimit), kLimit);
  EXPECT_EQ(base::LoadI32(status + saverec::kChoiceDefault), kDefault);
  EXPECT_EQ(base::LoadI32(status + saverec::kChoiceRemaining), left);
  EXPECT_EQ(base::LoadI32(status + saverec::kChoiceTotal), 4);
  EXPECT_EQ(base::LoadI32(status + saverec::kPromptCount), 1);
  auto line = [&](int n) {
    const auto* at = reinterpret_cast<const char*>(file.data() + 82640 + 32 + 128 * n);
    return std::string(at, 128);
  };
  EXPECT_EQ(line(0), "which" + std::string(123, '\0'));
  EXPECT_EQ(line(1), "one" + std::string(125, '\0'));
  EXPECT_EQ(line(3), kLongSaved + std::string(2, '\0'));
  EXPECT_EQ(line(4), std::string(128, '\0'));
}

}  // namespace
