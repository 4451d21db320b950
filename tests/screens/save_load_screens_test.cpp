// The save and load screens through the game: opened from the story by their
// keys, pages, the slot under the pointer, the click that saves or loads, the
// overwrite warning, a save that cannot be written, and a game saved in one
// run and loaded back in the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "base/encoding.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "host/game_folder.h"
#include "host/scripted_input.h"
#include "host/window_messages.h"
#include "screens/load.h"
#include "screens/print_message.h"
#include "screens/save.h"
#include "screens/save_slot.h"
#include "sysdata/system_file.h"
#include "support/dwq_writer.h"
#include "support/effect_harness.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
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
constexpr int kUpX = 610, kUpY = 550, kDownX = 650, kDownY = 550;

// The box of a save file that could not be written: "sav\dataN.savがsaveできませんでした".
std::string NotSavedBox(int file) {
  return "Error: sav\\data" + std::to_string(file) +
         ".sav\x82\xAA" "save\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD";
}

uint64_t ScreenChecksum(const GameHarness& h) {
  return host::ScreenChecksum(h.ScreenPixels(), h.ScreenWidth(), h.ScreenHeight());
}

std::vector<uint32_t> ScreenCopy(const GameHarness& h) {
  return {h.ScreenPixels(), h.ScreenPixels() + size_t(h.ScreenWidth()) * size_t(h.ScreenHeight())};
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A file as it is on disk now, without waiting for the queued writes.
std::vector<uint8_t> OnDisk(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The smallest rectangle holding every pixel that differs between two
// screens (width 0 when none does).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box ChangedBox(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  Box box{width, int(a.size()) / width, 0, 0};
  for (size_t i = 0; i < a.size(); ++i) {
    if (((a[i] ^ b[i]) & 0xFFFFFF) == 0) continue;
    const int x = int(i % size_t(width)), y = int(i / size_t(width));
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
  }
  if (box.x1 == 0) box = {};
  return box;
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
  folder.Write("dwq/sys/" + name + ".dwq", testsupport::WriteDwq(dwq));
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
  void Start(CSystemFile* systemFile = nullptr) {
    testsupport::GameStart start;
    start.systemFile = systemFile;
    game = &h.Start(start);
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
    testsupport::SendClick(game, mouse, x, y, down, up);
    h.RunFrames(1, 50);
  }
  void Key(int key) {
    testsupport::SendKey(game, key);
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
  // Frames until a save has its answer (the limit only ends a broken run).
  void WaitForTheSave() {
    auto* save = dynamic_cast<CSave*>(Screen(mode::kSave));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (save && save->IsSaving() && std::chrono::steady_clock::now() < limit) Frame();
    ASSERT_FALSE(save && save->IsSaving());
  }
  void ClickSlotAndWait(int n) {
    Click(SlotX(n), SlotY(n));
    for (int i = 0; i < 10; ++i) Frame(SlotX(n), SlotY(n));
    WaitForTheSave();
  }
  // A save of slot 1 whose writes the disk holds (and fails once it goes on,
  // with `fails`): forty frames on, the screen is still saving.
  CSave* SaveSlot1HeldAtTheDisk(bool fails) {
    game->SetVariable(7, 70);
    if (fails) host::SetWriteFaultForTesting(100);
    host::PauseQueuedWritesForTesting(true);
    Click(SlotX(1), SlotY(1));
    for (int i = 0; i < 40; ++i) Frame(SlotX(1), SlotY(1));
    return dynamic_cast<CSave*>(Screen(mode::kSave));
  }
  // The boxes that said a save file could not be written.
  std::vector<std::string> SaveBoxes() {
    std::vector<std::string> boxes;
    for (const std::string& box : h.BoxLines())
      if (box.find("sav\\data") != std::string::npos) boxes.push_back(box);
    return boxes;
  }
  void StopGame() {
    game->SetMouseSystemQuery(nullptr);
    game = nullptr;
    h.Stop();
  }
  // After a run of a loop: what the game wrote goes, for the next run.
  void ForgetTheRun() {
    host::WaitForQueuedWrites();  // the chart progress may still be on its way
    std::filesystem::remove_all(std::filesystem::path(h.Folder().Root()) / "sav");
    h.Boxes().boxes.clear();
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
  StopGame();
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
  WaitForTheSave();
  Frame();
  EXPECT_EQ(Screen(mode::kSave)->IsDialogOpen(), 0);
  EXPECT_NE(h.Folder().Read("sav/data0.sav"), first);
}

// The disk refuses every byte, the disk fills up in the middle of the file,
// and a sav folder that cannot take files: each time the player is told,
// the slot keeps its old save, an empty slot stays empty and no stray file
// is left in the folder.
TEST_F(SaveLoadScreens, ASaveThatCannotBeWrittenIsShownAndChangesNothing) {
  enum class Fault { kNoByte, kHalfWay, kNoFolder };
  for (Fault fault : {Fault::kNoByte, Fault::kHalfWay, Fault::kNoFolder}) {
    SCOPED_TRACE(int(fault));
    WriteFiles();
    Start();
    Open('S', mode::kSave);
    ClickSlotAndWait(1);
    const std::vector<uint8_t> old = h.Folder().Read("sav/data1.sav");
    ASSERT_FALSE(old.empty());
    const std::filesystem::path sav = std::filesystem::path(h.Folder().Root()) / "sav";
    const std::vector<std::string> files = FileNames(sav);
    if (fault == Fault::kNoByte) host::SetWriteFaultForTesting(0);
    if (fault == Fault::kHalfWay) host::SetWriteFaultForTesting(long(old.size() / 2));
    if (fault == Fault::kNoFolder) {
      // The folder moves away and a plain file takes its name.
      host::WaitForQueuedWrites();
      std::filesystem::rename(sav, std::filesystem::path(h.Folder().Root()) / "sav-kept");
      h.Folder().Write("sav", std::string("not a folder"));
    }
    ClickSlotAndWait(1);
    ClickSlotAndWait(2);
    host::SetWriteFaultForTesting(-1);
    if (fault == Fault::kNoFolder) {
      std::filesystem::remove(sav);
      std::filesystem::rename(std::filesystem::path(h.Folder().Root()) / "sav-kept", sav);
    }
    EXPECT_EQ(h.Folder().Read("sav/data1.sav"), old);
    EXPECT_EQ(FileNames(sav), files);
    // Without its folder the slot cannot see its old file either.
    EXPECT_EQ(Screen(mode::kSave)->GetSlot(1)->HasData(), fault == Fault::kNoFolder ? 0 : 1);
    EXPECT_EQ(Screen(mode::kSave)->GetSlot(2)->HasData(), 0);
    // The fault also meets whatever else the game writes meanwhile (its
    // chart progress); the saves' own boxes are these.
    EXPECT_EQ(SaveBoxes(), (std::vector<std::string>{NotSavedBox(1), NotSavedBox(2)}))
        << ::testing::PrintToString(h.BoxLines());
    EXPECT_EQ(game->GetCurrentMode(), mode::kSave);
    StopGame();
    ForgetTheRun();
  }
}

// The disk holds the writes of a save (a slow disk): the screen goes on with
// its frames and says nothing yet, the game reads the slot's new file while
// the disk still has the old one, and once the disk goes on the answer is
// shown: the new system file and save, or, when the writes fail, the old
// ones and the box. No temporary file stays behind either way.
TEST_F(SaveLoadScreens, ASaveGoesOnDrawingWhileItsWritesAreHeldAndAnswersWhenTheyAreDone) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    WriteFiles();
    CSystemFile systemFile;
    Start(&systemFile);
    Open('S', mode::kSave);
    ClickSlotAndWait(1);
    const std::vector<uint8_t> old = h.Folder().Read("sav/data1.sav");
    const std::vector<uint8_t> oldSystem = h.Folder().Read("sav/sysfile.sav");
    ASSERT_FALSE(old.empty());
    ASSERT_FALSE(oldSystem.empty());
    const std::filesystem::path sav = std::filesystem::path(h.Folder().Root()) / "sav";
    const std::vector<std::string> files = FileNames(sav);
    // Forty frames on, the writes still wait: no frame waited for them.
    CSave* save = SaveSlot1HeldAtTheDisk(fails);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->IsSaving(), 1);
    EXPECT_EQ(OnDisk(sav / "data1.sav"), old);
    EXPECT_EQ(OnDisk(sav / "sysfile.sav"), oldSystem);
    std::vector<uint8_t> queued, queuedSystem;
    ASSERT_TRUE(host::ReadGameFile("sav\\data1.sav", &queued));
    ASSERT_TRUE(host::ReadGameFile("sav\\sysfile.sav", &queuedSystem));
    EXPECT_NE(queued, old);
    EXPECT_EQ(queued.size(), old.size());
    EXPECT_TRUE(h.BoxLines().empty()) << ::testing::PrintToString(h.BoxLines());
    host::PauseQueuedWritesForTesting(false);
    WaitForTheSave();
    EXPECT_EQ(save->IsClickRunning(), 0);
    host::SetWriteFaultForTesting(-1);
    EXPECT_EQ(h.Folder().Read("sav/data1.sav"), fails ? old : queued);
    EXPECT_EQ(h.Folder().Read("sav/sysfile.sav"), fails ? oldSystem : queuedSystem);
    EXPECT_EQ(FileNames(sav), files);
    EXPECT_EQ(save->GetSlot(1)->HasData(), 1);
    if (fails) {
      EXPECT_EQ(SaveBoxes(), std::vector<std::string>{NotSavedBox(1)});
    } else {
      EXPECT_TRUE(h.BoxLines().empty()) << ::testing::PrintToString(h.BoxLines());
    }
    EXPECT_EQ(game->GetCurrentMode(), mode::kSave);
    StopGame();
    ForgetTheRun();
  }
}

// The game is closed while the disk still holds a save's writes: the save
// is written before the game is gone, and one that fails is said then.
TEST_F(SaveLoadScreens, AGameClosedWhileItsSaveIsHeldWritesItAndSaysAFailure) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    WriteFiles();
    CSystemFile systemFile;
    Start(&systemFile);
    Open('S', mode::kSave);
    ClickSlotAndWait(1);
    const std::vector<uint8_t> old = h.Folder().Read("sav/data1.sav");
    ASSERT_FALSE(old.empty());
    CSave* save = SaveSlot1HeldAtTheDisk(fails);
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->IsSaving(), 1);
    std::vector<uint8_t> queued;
    ASSERT_TRUE(host::ReadGameFile("sav\\data1.sav", &queued));
    ASSERT_NE(queued, old);
    EXPECT_TRUE(h.BoxLines().empty()) << ::testing::PrintToString(h.BoxLines());
    StopGame();
    host::SetWriteFaultForTesting(-1);
    EXPECT_EQ(h.Folder().Read("sav/data1.sav"), fails ? old : queued);
    if (fails) {
      EXPECT_EQ(SaveBoxes(), std::vector<std::string>{NotSavedBox(1)});
    } else {
      EXPECT_TRUE(SaveBoxes().empty()) << ::testing::PrintToString(SaveBoxes());
    }
    ForgetTheRun();
  }
}

TEST_F(SaveLoadScreens, PagesReadTheirSlotsAndOnlyLoadableSlotsAnswerInTheLoadScreen) {
  WriteFiles();
  Start();
  Open('S', mode::kSave);
  ClickSlotAndWait(5);  // file 5 on page 1
  // On page 2: a damaged file in slot 0 (file 12) and, in slot 1, the same
  // save as a newer program would write it (the INFO record's version word).
  h.Folder().Write("sav/data12.sav", std::string("SAVEDATA but nothing of a save"));
  std::vector<uint8_t> newer = h.Folder().Read("sav/data5.sav");
  ASSERT_GT(newer.size(), 72u);
  newer[32 + 36 + 2] += 1;
  h.Folder().Write("sav/data13.sav", newer);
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
  EXPECT_EQ(load->GetSlot(1)->HasData(), 1);
  EXPECT_EQ(load->GetSlot(1)->CheckVersion(), -1);
  EXPECT_EQ(load->GetSlot(5)->HasData(), 0);
  for (int n : {0, 1}) {  // neither file answers the pointer or a click
    Frame(SlotX(n), SlotY(n));
    const uint64_t before = ScreenChecksum(h);
    Click(SlotX(n), SlotY(n));
    for (int i = 0; i < 10; ++i) Frame(SlotX(n), SlotY(n));
    EXPECT_EQ(load->GetHovered(), -1);
    EXPECT_EQ(load->IsClickRunning(), 0);
    EXPECT_EQ(game->GetCurrentMode(), mode::kLoad);
    EXPECT_EQ(ScreenChecksum(h), before);
  }
  // The damaged file said so once, when its page was first read.
  const std::vector<std::string> lines = h.BoxLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("ERROR: sav\\data12.sav") + enc::GetBuiltInTexts().saveFileUnusable);
}

// The pointer over each of the twelve slots of a page redraws that slot
// alone, and the slot it leaves comes back as it was; the page buttons step
// through the pages and stop at the last.
TEST_F(SaveLoadScreens, EachSlotOfAPageHighlightsItsOwnCellAndThePagesStepWithinTheCount) {
  WriteFiles();
  Start();
  Open('S', mode::kSave);
  ClickSlotAndWait(0);
  Frame();
  const std::vector<uint32_t> idle = ScreenCopy(h);
  CSaveLoadBase* save = Screen(mode::kSave);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    Frame(SlotX(n), SlotY(n));
    ASSERT_EQ(save->GetHovered(), n);
    const Box box = ChangedBox(idle, ScreenCopy(h), h.ScreenWidth());
    const int x = 85 + (n % 4) * 166, y = 113 + (n / 4) * 124;
    EXPECT_GT(box.x1, box.x0);
    EXPECT_GE(box.x0, x);
    EXPECT_GE(box.y0, y);
    EXPECT_LE(box.x1, x + 132);
    EXPECT_LE(box.y1, y + 100);
  }
  Frame();
  EXPECT_EQ(save->GetHovered(), -1);
  EXPECT_EQ(ScreenCopy(h), idle);

  Click(kDownX, kDownY);
  Frame();
  ASSERT_EQ(save->GetPage(), 1);
  EXPECT_EQ(save->GetSlot(0)->HasData(), 0);
  const uint64_t secondPage = ScreenChecksum(h);
  EXPECT_NE(secondPage, host::ScreenChecksum(idle.data(), h.ScreenWidth(), h.ScreenHeight()));
  Click(kUpX, kUpY);
  Frame();
  ASSERT_EQ(save->GetPage(), 0);
  EXPECT_EQ(ScreenCopy(h), idle);
  for (int page = 1; page < 12; ++page) {
    Click(kDownX, kDownY);
    Frame();
    EXPECT_EQ(save->GetPage(), std::min(page, 9));
  }
  EXPECT_EQ(save->FileNumberOf(11), 119);
}

}  // namespace
