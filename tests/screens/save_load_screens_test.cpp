// The save and load screens through the game: opened from the story by their
// keys, pages, the slot under the pointer, the click that saves or loads, the
// overwrite warning, a save that cannot be written, and a game saved in one
// run and loaded back in the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "host/game_folder.h"
#include "host/window_messages.h"
#include "screens/load.h"
#include "screens/print_message.h"
#include "screens/save.h"
#include "screens/save_slot.h"
#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using testsupport::XtxFromPairs;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// "あい", "うえ", "おか": the story's messages.
const std::string kMessages[] = {"\x82\xA0\x82\xA2", "\x82\xA4\x82\xA6", "\x82\xA8\x82\xA9"};

// Slot n of a page with the default grid, a point inside it.
int SlotX(int n) { return 85 + (n % 4) * 166 + 20; }
int SlotY(int n) { return 113 + (n / 4) * 124 + 20; }
constexpr int kDownX = 650, kDownY = 550;

uint64_t ScreenChecksum(const GameHarness& h) {
  uint64_t sum = 1469598103934665603ull;
  const size_t n = size_t(h.ScreenWidth()) * size_t(h.ScreenHeight());
  for (size_t i = 0; i < n; ++i) sum = (sum ^ (h.ScreenPixels()[i] & 0xFFFFFF)) * 1099511628211ull;
  return sum;
}

// A system picture whose colour changes from pixel to pixel, so that a part
// drawn in the wrong place or not restored changes the screen checksum.
void WriteSystemPicture(const testsupport::TempGameFolder& folder, const std::string& name, int w, int h,
                        uint32_t tint) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.pixels.push_back(tint ^ uint32_t((x * 7 + y * 3) & 0xFF));
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write("sys/" + name + ".dwq", testsupport::WriteDwq(dwq));
}

class SaveLoadScreens : public ::testing::Test {
 protected:
  void WriteFiles(const Keys& saveKeys = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder());
    WriteSystemPicture(h.Folder(), "save_bg", 800, 600, 0x204060);
    WriteSystemPicture(h.Folder(), "load_bg", 800, 600, 0x402060);
    WriteSystemPicture(h.Folder(), "ta_sl_up", 120, 30, 0xC0C000);
    WriteSystemPicture(h.Folder(), "ta_sl_down", 120, 30, 0x00C0C0);
    WriteSystemPicture(h.Folder(), "ta_sl_back", 240, 30, 0xC000C0);
    WriteSystemPicture(h.Folder(), "ta_dialog_4", 340, 145, 0x808080);
    WriteSystemPicture(h.Folder(), "ta_sl_ok", 240, 30, 0x00FF00);
    WriteSystemPicture(h.Folder(), "ta_sl_cancel", 240, 30, 0xFF0000);
    h.Folder().Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", "0"}, {"fillColorG", "0"}, {"fillColorB", "0"}}));
    const Keys controls = {{"backPrintX", "700"}, {"backPrintY", "540"}, {"backSizeX", "60"}, {"backSizeY", "30"},
                           {"upPrintX", "600"},   {"upPrintY", "540"},  {"downPrintX", "640"}, {"downPrintY", "540"},
                           {"upSizeX", "30"},     {"upSizeY", "30"},    {"upClickTime", "1"},  {"backClickTime", "1"},
                           {"UpFileName", "ta_sl_up"}, {"DownFileName", "ta_sl_down"}, {"BackFileName", "ta_sl_back"}};
    Keys save = controls;
    save.insert(save.end(), saveKeys.begin(), saveKeys.end());
    h.Folder().Write("init/save.xtx", XtxFromPairs(save));
    h.Folder().Write("init/load.xtx", XtxFromPairs(controls));
    h.Folder().Write("dwq/bg/bg001.dwq", testsupport::CodedPictureFile(1, 800, 600));
    h.Folder().MakeFolder("sav");
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    for (int i = 0; i < 3; ++i) a.Message(kMessages[i], i + 1);
    h.Folder().Write("spt/sys.spt", a.Build());
  }
  void Start() {
    game = &h.Start();
    game->SetMouseSystemQuery(&mouse);
    game->NewGame(0, 0, -1, 0);
    Settle();
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frame(int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(1, 50);
  }
  void Settle() {
    for (int i = 0; i < 20; ++i) Frame();
  }
  void Click(int x, int y, uint32_t down = host::WM_LBUTTONDOWN, uint32_t up = host::WM_LBUTTONUP) {
    mouse.MoveTo(x, y);
    game->WindowProc(nullptr, down, 0, host::MakeLParam(x, y));
    game->WindowProc(nullptr, up, 0, host::MakeLParam(x, y));
    h.RunFrames(1, 50);
  }
  void Key(int key) {
    game->WindowProc(nullptr, host::WM_KEYDOWN, host::WPARAM(key), 0);
    Frame();
  }
  // Opens the screen of key 'S' or 'L' on the story's current message.
  void Open(int key, int32_t mode) {
    Key(key);
    Frame();
    ASSERT_EQ(game->GetCurrentMode(), mode);
  }
  CPrintMessage* Messages() { return dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage)); }
  CSaveLoadBase* Screen(int32_t mode) { return dynamic_cast<CSaveLoadBase*>(game->GetModeClass(mode)); }
  void ClickSlotAndWait(int n) {
    Click(SlotX(n), SlotY(n));
    for (int i = 0; i < 10; ++i) Frame(SlotX(n), SlotY(n));
  }

  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
};

TEST_F(SaveLoadScreens, AGameSavedInSlot3OfPage2LoadsBackAfterARestart) {
  WriteFiles();
  Start();
  Click(400, 300);  // message 2
  Settle();
  ASSERT_EQ(Messages()->GetLine(0), kMessages[1]);
  const uint64_t saved = ScreenChecksum(h);

  Open('S', mode::kSave);
  Click(kDownX, kDownY);
  Frame();
  Frame();
  ASSERT_EQ(Screen(mode::kSave)->GetPage(), 1);
  EXPECT_EQ(Screen(mode::kSave)->FileNumberOf(3), 15);
  ClickSlotAndWait(3);
  ASSERT_TRUE(h.Folder().Exists("sav/data15.sav"));
  EXPECT_EQ(game->GetCurrentMode(), mode::kSave);  // the save screen stays
  EXPECT_EQ(Screen(mode::kSave)->GetSlot(3)->HasData(), 1);

  // A new run of the game: message 1, then the load screen.
  game->SetMouseSystemQuery(nullptr);
  h.Stop();
  Start();
  ASSERT_EQ(Messages()->GetLine(0), kMessages[0]);
  Open('L', mode::kLoad);
  EXPECT_EQ(Screen(mode::kLoad)->GetHovered(), -1);
  Click(kDownX, kDownY);
  Frame();
  Frame();
  ASSERT_EQ(Screen(mode::kLoad)->GetPage(), 1);
  ClickSlotAndWait(3);
  ASSERT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  Settle();
  EXPECT_EQ(Messages()->GetLine(0), kMessages[1]);
  EXPECT_EQ(ScreenChecksum(h), saved);
  Click(400, 300);
  EXPECT_EQ(Messages()->GetLine(0), kMessages[2]);
  EXPECT_TRUE(h.BoxLines().empty());
}

TEST_F(SaveLoadScreens, TheOverwriteWarningKeepsTheOldFileOnCancelAndReplacesItOnOk) {
  WriteFiles({{"warningPrintFlag", "1"},  {"dialogOkPrintX", "20"},  {"dialogOkPrintY", "100"},
              {"dialogOkSizeX", "60"},     {"dialogOkSizeY", "30"},   {"dialogOkClickTime", "1"},
              {"dialogCancelPrintX", "200"}, {"dialogCancelPrintY", "100"}, {"dialogCancelSizeX", "60"},
              {"dialogCancelSizeY", "30"}, {"dialogCancelClickTime", "1"},
              {"dialogOkFilename", "ta_sl_ok"}, {"dialogCancelFilename", "ta_sl_cancel"}});
  Start();
  Open('S', mode::kSave);
  ClickSlotAndWait(0);  // an empty slot saves without asking
  const std::vector<uint8_t> first = h.Folder().Read("sav/data0.sav");
  ASSERT_FALSE(first.empty());
  game->SetVariable(7, 70);

  Click(SlotX(0), SlotY(0));
  ASSERT_EQ(Screen(mode::kSave)->IsDialogOpen(), 1);
  Click(236 + 210, 160 + 110);  // cancel
  Frame();
  Frame();
  EXPECT_EQ(Screen(mode::kSave)->IsDialogOpen(), 0);
  EXPECT_EQ(h.Folder().Read("sav/data0.sav"), first);

  Click(SlotX(0), SlotY(0));
  ASSERT_EQ(Screen(mode::kSave)->IsDialogOpen(), 1);
  Click(236 + 30, 160 + 110);  // OK
  Frame();
  Frame();
  EXPECT_EQ(Screen(mode::kSave)->IsDialogOpen(), 0);
  EXPECT_NE(h.Folder().Read("sav/data0.sav"), first);
}

TEST_F(SaveLoadScreens, ASaveThatCannotBeWrittenIsShownAndChangesNothing) {
  WriteFiles();
  Start();
  Open('S', mode::kSave);
  ClickSlotAndWait(1);
  const std::vector<uint8_t> old = h.Folder().Read("sav/data1.sav");
  host::SetWriteFaultForTesting(0);  // the disk refuses every byte
  ClickSlotAndWait(1);
  ClickSlotAndWait(2);
  host::SetWriteFaultForTesting(-1);
  EXPECT_EQ(h.Folder().Read("sav/data1.sav"), old);
  EXPECT_FALSE(h.Folder().Exists("sav/data2.sav"));
  EXPECT_EQ(Screen(mode::kSave)->GetSlot(2)->HasData(), 0);
  const std::vector<std::string> boxes = h.BoxLines();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Error: sav\\data2.sav\x82\xAA" "save\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD");
  EXPECT_EQ(game->GetCurrentMode(), mode::kSave);
}

TEST_F(SaveLoadScreens, PagesReadTheirSlotsAndOnlyLoadableSlotsAnswerInTheLoadScreen) {
  WriteFiles();
  Start();
  Open('S', mode::kSave);
  ClickSlotAndWait(5);  // file 5 on page 1
  // A damaged file on page 2's slot 0 (file 12).
  h.Folder().Write("sav/data12.sav", std::string("SAVEDATA but nothing of a save"));
  Click(730, 550, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);  // back to the story
  Frame();
  ASSERT_EQ(game->GetCurrentMode(), mode::kPrintMessage);

  Open('L', mode::kLoad);
  CSaveLoadBase* load = Screen(mode::kLoad);
  Frame(SlotX(4), SlotY(4));  // an empty slot: nothing answers
  EXPECT_EQ(load->GetHovered(), -1);
  const uint64_t idle = ScreenChecksum(h);
  Frame(SlotX(5), SlotY(5));
  EXPECT_EQ(load->GetHovered(), 5);
  EXPECT_NE(ScreenChecksum(h), idle);  // the highlight
  Frame(SlotX(4), SlotY(4));
  EXPECT_EQ(load->GetHovered(), -1);
  EXPECT_EQ(ScreenChecksum(h), idle);

  Click(kDownX, kDownY);
  Frame();
  Frame();
  ASSERT_EQ(load->GetPage(), 1);
  EXPECT_EQ(load->GetSlot(0)->HasData(), 1);
  EXPECT_EQ(load->GetSlot(0)->IsLoadable(), 0);
  EXPECT_EQ(load->GetSlot(5)->HasData(), 0);
  Click(SlotX(0), SlotY(0));  // the damaged file does nothing
  for (int i = 0; i < 10; ++i) Frame(SlotX(0), SlotY(0));
  EXPECT_EQ(game->GetCurrentMode(), mode::kLoad);
  EXPECT_EQ(load->IsClickRunning(), 0);
}

}  // namespace
