// The save file through the game and its save slot: the layout written byte
// for byte, the version test, a save loaded back to the same message and
// screen, every damaged or foreign file refused without touching the game,
// and a failed write that keeps the previous save.
#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/encoding.h"
#include "base/random.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "effects/effect_facade.h"
#include "graphics/screen_buffer.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "save_game.h"
#include "screens/print_message.h"
#include "screens/save_slot.h"
#include "support/effect_harness.h"
#include "support/game_harness.h"
#include "support/save_file_writer.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "text/text_writer.h"

using screenstest::SaveGame;
using testsupport::GameHarness;
using testsupport::SaveFileShape;
using testsupport::SaveRecord;
using testsupport::ScriptAssembler;
using testsupport::XtxFromPairs;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Two extension blocks of 8 and 12 bytes. Shape() repeats these sizes, so a test that changes them
// here must change them there too, or its hand-made files no longer fit the game's settings.
const Keys kDataFileKeys = {{"extSaveDataNumber", "2"}, {"extSaveDataSize1", "8"}, {"extSaveDataSize2", "12"}};

// Reads without a bounds check, so a test that uses fixed offsets first asserts the file's size.
int32_t Word(const std::vector<uint8_t>& file, size_t at) { return base::LoadI32(file.data() + at); }
// Stops at the first zero byte, so the text at `at` must be terminated inside the file.
std::string Text(const std::vector<uint8_t>& file, size_t at) {
  return reinterpret_cast<const char*>(file.data() + at);
}

// Each pixel is mixed in by xor and then multiplied, so the sum depends on the order of the pixels
// as well as their colours. The top byte is masked off and never counts.
uint64_t ScreenChecksum(const GameHarness& h) {
  uint64_t sum = 1469598103934665603ull;
  const size_t n = size_t(h.ScreenWidth()) * size_t(h.ScreenHeight());
  for (size_t i = 0; i < n; ++i) sum = (sum ^ (h.ScreenPixels()[i] & 0xFFFFFF)) * 1099511628211ull;
  return sum;
}

// The files of sav\ (its folders, such as the chart map's, left out).
std::vector<std::string> SavFolder(GameHarness& h) {
  // The names come in directory order, unsorted, so a comparison with a list holds only while that
  // list has one entry. A folder that cannot be opened gives an empty list.
  std::vector<std::string> names;
  DIR* dir = opendir((h.Folder().Root() + "/sav").c_str());
  if (!dir) return names;
  // The directory test also drops the "." and ".." entries.
  while (dirent* e = readdir(dir))
    if (e->d_type != DT_DIR) names.push_back(e->d_name);
  closedir(dir);
  return names;
}

class SaveSlotTest : public ::testing::Test {
 protected:
  // Writes the whole game folder first and only then starts the game, which finds its settings,
  // pictures and script there. Files a test adds before calling Start stay in place. The slot
  // comes last, because it is built on the running game, and its corner (100, 100) is the origin
  // of the pixel positions the print tests probe.
  void Start(const Keys& dataFileKeys = kDataFileKeys, const Keys& gameKeys = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder(), gameKeys);
    h.Folder().Write("init/dataFile.xtx", XtxFromPairs(dataFileKeys));
    h.Folder().Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", "0"}, {"fillColorG", "0"}, {"fillColorB", "0"}}));
    h.Folder().Write("spt/bgmlist.xtx", std::string("bgm01\r\nbgm02\r\nbgm03\r\n"));
    h.Folder().Write("dwq/bg/bg001.dwq", testsupport::CodedPictureFile(1, 800, 600));
    h.Folder().Write("dwq/bg/bg002.dwq", testsupport::CodedPictureFile(3, 800, 600));
    h.Folder().Write("spt/project.xtx", std::string("sys\r\n"));
    h.Folder().MakeFolder("sav");
    // The picture changes between messages 2 and 3, so a screen saved at message 2 cannot match
    // the one at message 4. The music command's 2 is stored in the save as 1, an index from zero
    // into the three names of bgmlist.xtx, while its 3 is stored as it is.
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    a.Command(kCommandMusic, {2, 3});
    a.Message("\x82\xA0\x82\xA2", 1);  // "あい"
    a.Message("\x82\xA4\x82\xA6", 2);  // "うえ"
    a.CommandText(kCommandLayerPicture, 0, "bg002");
    a.Message("\x82\xA8\x82\xA9", 3);  // "おか"
    a.Message("\x82\xAB\x82\xAD", 4);  // "きく"
    h.Folder().Write("spt/sys.spt", a.Build());
    game = &h.Start<SaveGame>();
    screen = dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage));
    ASSERT_NE(screen, nullptr);
    slot = std::make_unique<CSaveSlot>(game, 100, 100, nullptr);
  }
  // The button is down for this one frame alone; without the release a later Frame() would still
  // see it pressed and could turn the message again.
  void Frame(bool click = false) {
    if (click) game->mouse.SetButton(CMouseState::kLeft, 1);
    h.RunFrames(1, 50);
    game->mouse.SetButton(CMouseState::kLeft, 0);
    game->mouse.EndFrame();
  }
  // Runs until the message page is typed out.
  void Settle() {
    for (int i = 0; i < 20; ++i) Frame();
  }
  // What a system screen does before its slot saves; 0 once the file is
  // written, -1 when it could not be.
  int SaveInto(int32_t n) {
    // The save point, the source mode and the thumbnail are taken from the running game before
    // Write, which puts them in the file.
    game->TakeSavePoint();
    game->SetSaveSourceMode(game->GetCurrentMode());
    game->CaptureMiniCG();
    const auto answer = slot->Write(n);
    // The write is queued, so its state is final only after this wait; asked earlier, a good save
    // could still count as failed. A null answer counts as a failure too.
    host::WaitForQueuedWrites();
    return answer && answer->State() == host::WriteState::kWritten ? 0 : -1;
  }
  // Describes the same two extension blocks as kDataFileKeys, so that a file built from it is
  // accepted until a test alters it.
  SaveFileShape Shape() const {
    SaveFileShape shape;
    shape.extSizes = {8, 12};
    return shape;
  }
  void WriteFile(int32_t n, const std::vector<uint8_t>& bytes) {
    h.Folder().Write("sav/data" + std::to_string(n) + ".sav", bytes);
  }

  GameHarness h;
  SaveGame* game = nullptr;
  CPrintMessage* screen = nullptr;
  // Declared after the harness and so destroyed before it, while the game the slot points to still
  // exists.
  std::unique_ptr<CSaveSlot> slot;
};

// Pins the file format byte for byte. A change that moves one of these offsets makes existing
// saves unreadable, so it should fail here first.
TEST_F(SaveSlotTest, TheFileHoldsElevenRecordsAtTheirOffsets) {
  Start();
  game->NewGame(0, 0, -1, 0);
  Frame();
  game->SetVariable(5, 0x1234);
  game->SetVariable(999, -7);
  ASSERT_EQ(SaveInto(7), 0);
  const std::vector<uint8_t> file = h.Folder().Read("sav/data7.sav");

  // Each record opens with 32 bytes: its size, its number, eight zero bytes and a name of 16. `at`
  // counts from the start of the file, and `size` includes those 32 bytes.
  struct Header {
    size_t at;
    int32_t size, number;
    std::string name;
  };
  // Each offset is the one before plus that record's size: 96 + 5024 = 5120, then 5120 + 52848 =
  // 57968. MINICG is 48 + 4 * 132 * 100 = 52848. Number 8 is absent because this game has no
  // extras class, so the numbers go from 7 to 9.
  const Header headers[] = {{0, 32, 0, "SAVEDATA"},          {32, 64, 1, "INFO"},
                            {96, 5024, 2, "GAMESTATUS"},     {5120, 52848, 3, "MINICG"},
                            {57968, 4128, 4, "GAMEVAR"},     {62096, 16416, 5, "EFFECT"},
                            {78512, 4128, 6, "EFFECTFILENAME"}, {82640, 8224, 7, "MESSAGE"},
                            {90864, 40, 9, "EXT1"},          {90904, 44, 10, "EXT2"}};
  // Asserted before the loop, since the reads below go as far as the last record: 90904 + 44 =
  // 90948.
  ASSERT_EQ(file.size(), 90948u);
  for (const Header& e : headers) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Word(file, e.at), e.size);
    EXPECT_EQ(Word(file, e.at + 4), e.number);
    for (size_t k = 8; k < 16; ++k) EXPECT_EQ(file[e.at + k], 0);
    EXPECT_EQ(Text(file, e.at + 16), e.name);
    // The last of the 16 name bytes stays zero, which leaves room for fifteen characters.
    EXPECT_EQ(file[e.at + 31], 0);
  }
  // INFO: count 8 + 0 + 2, the version, two blocks, no extras class.
  EXPECT_EQ(Word(file, 32 + 32), 10);
  EXPECT_EQ(Word(file, 32 + 36), game->GetVersion());
  EXPECT_EQ(Word(file, 32 + 40), 2);
  EXPECT_EQ(Word(file, 32 + 44), 0);
  // GAMESTATUS: saved from the message screen, the mark, a save time, the music.
  EXPECT_EQ(Word(file, 96 + 80), mode::kPrintMessage);
  EXPECT_EQ(Word(file, 96 + 84), 1);
  // The save time comes from the clock, so only its range can be tested.
  EXPECT_GE(Word(file, 96 + 32), 2000);
  EXPECT_GE(Word(file, 96 + 36), 1);
  EXPECT_LE(Word(file, 96 + 36), 12);
  EXPECT_EQ(Word(file, 96 + 144), 1);
  EXPECT_EQ(Word(file, 96 + 148), 3);
  EXPECT_EQ(Word(file, 96 + 116), 1);  // one line on the page
  // MINICG: the thumbnail's size, then the top-left pixel of the reduced screen.
  EXPECT_EQ(Word(file, 5120 + 32), 132);
  EXPECT_EQ(Word(file, 5120 + 36), 100);
  EXPECT_EQ(Word(file, 5120 + 40), 0);
  // The pixels begin 48 bytes into the record, after its header and four words, the first two
  // being width and height.
  EXPECT_EQ(uint32_t(Word(file, 5120 + 48)), game->GetMiniCGBuffer()[0]);
  // GAMEVAR, EFFECTFILENAME, MESSAGE and the blocks.
  EXPECT_EQ(Word(file, 57968 + 32 + 5 * 4), 0x1234);
  // The variables are signed words: number 999 lies at 32 + 3996 = 4028, inside the record's 4128
  // bytes.
  EXPECT_EQ(Word(file, 57968 + 32 + 999 * 4), -7);
  EXPECT_EQ(Text(file, 78512 + 32), "bg\\bg001");
  EXPECT_EQ(Text(file, 82640 + 32), "\x82\xA0\x82\xA2");
  // SaveGame fills byte k of block i with 0xA0 + 16 * i + k, so the first block starts at 0xA0 and
  // the second at 0xB0, and swapped blocks would show.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(file[90864 + 32 + size_t(k)], 0xA0 + k);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(file[90904 + 32 + size_t(k)], 0xB0 + k);
}

// The file's rows are 100 pixels long while the game's buffer keeps rows of 132, so a plain copy
// would shear the picture. Pixel (0, 1) is word 100 in the file but word 132 in the buffer.
TEST_F(SaveSlotTest, ALongHeaderNameKeepsFifteenCharactersAndTheThumbnailFollowsItsSettings) {
  Keys keys = kDataFileKeys;
  keys.push_back({"saveHeaderName", "ABCDEFGHIJKLMNOP"});
  keys.push_back({"picSizeX", "100"});
  keys.push_back({"picSizeY", "80"});
  Start(keys, {{"miniCGReduce", "7"}});
  game->NewGame(0, 0, -1, 0);
  Frame();
  ASSERT_EQ(SaveInto(1), 0);
  const std::vector<uint8_t> file = h.Folder().Read("sav/data1.sav");
  EXPECT_EQ(Text(file, 16), "ABCDEFGHIJKLMNO");
  // 48 + 4 * 100 * 80 = 32048 bytes: the record's size follows the configured thumbnail, not the
  // buffer it is cut from.
  EXPECT_EQ(Word(file, 5120), 48 + 4 * 100 * 80);
  // Each stored row is a row of the maker's 132-pixel thumbnail, unsheared.
  for (int y : {0, 1, 79})
    for (int x : {0, 50, 99})
      EXPECT_EQ(uint32_t(Word(file, 5120 + 48 + size_t(y * 100 + x) * 4)),
                game->GetMiniCGBuffer()[size_t(y * 132 + x)]) << x << "," << y;
  // The slot accepts a thumbnail of 100 by 80 because its own settings ask for that size; a size
  // that differs from the settings is refused in the damaged-file test.
  EXPECT_EQ(slot->ReadHeader(1), 1);
  EXPECT_EQ(slot->IsLoadable(), 1);
}

TEST_F(SaveSlotTest, TheVersionTestComparesHighMiddleAndLowParts) {
  Start();
  game->SetVersion(1, 2, 3);
  slot = std::make_unique<CSaveSlot>(game, 0, 0, nullptr);
  struct Case {
    int32_t high, middle, low, mode, level, result;
  };
  // The game is 1.2.3. A newer file gives -1, even by the low part alone (1.2.4), and 1.3.0 is
  // newer although its low part is smaller. An older low part alone (1.2.0) gives 0. An older
  // middle or high part gives 2, except that 1.1.9 saved from mode 9 at script level 0 gives 1.
  const Case cases[] = {
      {1, 2, 4, 10, 0, -1}, {1, 1, 9, 10, 0, 2}, {1, 1, 9, 9, 0, 1}, {1, 1, 9, 9, 1, 2},
      {0, 9, 0, 10, 0, 2},  {1, 2, 0, 10, 0, 0}, {1, 3, 0, 10, 0, -1}, {1, 2, 3, 9, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.high) + "." + std::to_string(c.middle) + "." + std::to_string(c.low));
    SaveFileShape shape = Shape();
    // The three parts share one word, a byte for each of the lower two: 1.2.4 becomes 0x010204.
    shape.version = c.high << 16 | c.middle << 8 | c.low;
    shape.savedMode = c.mode;
    std::vector<SaveRecord> records = testsupport::StandardSaveRecords(shape);
    // Offset 96 of GAMESTATUS is the script level. Offsets given to Put count from the start of
    // the record, header included.
    records[2].Put(96, c.level);
    WriteFile(4, testsupport::WriteSaveFile(records));
    ASSERT_EQ(slot->ReadHeader(4), 1);
    EXPECT_EQ(slot->CheckVersion(), c.result);
    // Both 0 and 1 allow a load; -1 and 2 forbid it, and Load must then refuse by itself as well.
    EXPECT_EQ(slot->IsLoadable(), c.result == 0 || c.result == 1 ? 1 : 0);
    if (c.result == -1 || c.result == 2) {
      EXPECT_EQ(slot->Load(4), -1);
    }
  }
}

TEST_F(SaveSlotTest, ASavedGameLoadsBackToTheSameMessageAndScreen) {
  Start();
  game->NewGame(0, 0, -1, 0);
  Frame();
  Settle();
  Frame(true);  // message 2
  Settle();
  ASSERT_EQ(screen->GetLine(0), std::string("\x82\xA4\x82\xA6"));
  // One variable of each kind: 7 belongs to the save and must come back, while 250 is a system
  // variable and must keep its later value.
  game->SetVariable(7, 77);
  game->SetVariable(250, 5);
  game->GetSoundChannels().effects[2][0] = 41;
  game->GetSoundChannels().voices[1][3] = 42;
  // Seven bytes are the six characters and the closing zero.
  std::memcpy(game->GetSoundChannels().voiceNames[1].data(), "v\\a001", 7);
  const uint64_t saved = ScreenChecksum(h);
  ASSERT_EQ(SaveInto(3), 0);

  // The story goes on: another picture, message 4, other values.
  Frame(true);
  Settle();
  Frame(true);
  Settle();
  ASSERT_EQ(screen->GetLine(0), std::string("\x82\xAB\x82\xAD"));
  // Proves that the screen really moved on; otherwise the equal checksum after the load would show
  // nothing.
  ASSERT_NE(ScreenChecksum(h), saved);
  game->SetVariable(7, 1);
  game->SetVariable(250, 6);
  // Emptied, so that the values found after the load can only have come from the file.
  game->GetSoundChannels() = {};

  // The order a load follows: read the header, ask whether the slot is loadable, load, then resume
  // in the mode that Load returned.
  ASSERT_EQ(slot->ReadHeader(3), 1);
  ASSERT_EQ(slot->IsLoadable(), 1);
  ASSERT_EQ(slot->Load(3), mode::kPrintMessage);
  game->ResumeLoadedGame();
  game->RequestFullScreenUpdate();  // as the load screen does after the load
  Settle();
  EXPECT_EQ(screen->GetLine(0), std::string("\x82\xA4\x82\xA6"));
  EXPECT_EQ(ScreenChecksum(h), saved);
  EXPECT_EQ(game->GetVariable(7), 77);
  EXPECT_EQ(game->GetVariable(250), 6);  // the system variables stay
  EXPECT_EQ(game->GetMusicToRestore(), 1);
  EXPECT_EQ(game->GetSoundChannels().effects[2][0], 41);
  EXPECT_EQ(game->GetSoundChannels().voices[1][3], 42);
  EXPECT_STREQ(game->GetSoundChannels().voiceNames[1].data(), "v\\a001");
  EXPECT_EQ(game->GetLoadedVersion(), game->GetVersion());
  ASSERT_EQ(game->loadedBlocks.size(), 2u);
  // Last byte of the second block: 0xA0 + 16 + 11 = 0xBB.
  EXPECT_EQ(game->loadedBlocks[1][11], 0xBB);

  Frame(true);  // the story continues from the saved message
  EXPECT_EQ(screen->GetLine(0), std::string("\x82\xA8\x82\xA9"));
  EXPECT_TRUE(h.BoxLines().empty());
}

// A load makes the layers' running effects start again once, after their
// pictures are back: the random numbers drawn are those of one restart.
TEST_F(SaveSlotTest, ALoadRestartsTheLayersEffectsOnce) {
  Start();
  game->NewGame(0, 0, -1, 0);
  Settle();
  const int32_t orbs[] = {40, 6, 10, 10, 20, 20, 100, 100, 90, 90, 2};
  ASSERT_EQ(game->GetEffectFacade()->StartEffect(3, 51, 11, orbs), 1);
  Frame();
  ASSERT_EQ(SaveInto(3), 0);
  constexpr uint32_t kSeed = 12345;
  // The generator's state serves as a counter of draws: from the same seed, the same draws end in
  // the same state.
  base::SetRandomState(kSeed);
  ASSERT_EQ(slot->Load(3), mode::kPrintMessage);
  game->ResumeLoadedGame();
  const uint32_t afterLoad = base::RandomState();
  // Without this, an effect that drew no random numbers at all would pass the comparison below.
  EXPECT_NE(afterLoad, kSeed);
  base::SetRandomState(kSeed);
  game->GetEffectFacade()->RestartAll();
  // A second restart during the load would have drawn more numbers and left another state.
  EXPECT_EQ(base::RandomState(), afterLoad);
}

TEST_F(SaveSlotTest, ADamagedOrForeignFileIsRefusedWithoutTouchingTheGame) {
  Start();
  game->NewGame(0, 0, -1, 0);
  Frame();
  // The standard file itself loads.
  WriteFile(1, testsupport::WriteSaveFile(testsupport::StandardSaveRecords(Shape())));
  // Shows that the unedited file is good, so each refusal below comes from its edit and not from
  // the standard records.
  ASSERT_EQ(slot->ReadHeader(1), 1);
  ASSERT_EQ(slot->IsLoadable(), 1);
  ASSERT_EQ(slot->Load(1), mode::kPrintMessage);

  using Edit = std::function<void(std::vector<SaveRecord>&)>;
  struct Case {
    std::string name;
    Edit edit;
  };
  // Changes the size word alone and leaves the payload, so the stated and the real length
  // disagree. The values are captured by copy because the returned lambda outlives this call.
  auto sizeWord = [](size_t record, int32_t size) { return [=](std::vector<SaveRecord>& r) { r[record].size = size; }; };
  auto status = [](size_t offset, int32_t value) { return [=](std::vector<SaveRecord>& r) { r[2].Put(offset, value); }; };
  // Each case breaks one rule of a good file. Sizes 0, 3 and 31 are smaller than the 32-byte
  // header. In GAMESTATUS the sound channels lie 64 bytes apart from 208, the voices from 736 and
  // the voice names from 1248, so 208 + 7 * 64 + 4 = 660 is the second word of channel 7. Layers
  // take 1024 bytes each in EFFECT and 256 in EFFECTFILENAME.
  std::vector<Case> cases = {
      {"GAMEVAR size 0", sizeWord(4, 0)},
      {"GAMEVAR size 3", sizeWord(4, 3)},
      {"GAMEVAR size 31", sizeWord(4, 31)},
      {"MINICG size huge", sizeWord(3, 0x7FFFFFF0)},
      {"EFFECT size negative", sizeWord(5, -16416)},
      {"INFO size 4", sizeWord(1, 4)},
      {"MESSAGE numbered 8", [](auto& r) { r[7].number = 8; }},
      {"GAMEVAR named GAMEVAL", [](auto& r) { r[4].name = "GAMEVAL"; }},
      {"another game's header name", [](auto& r) { r[0].name = "OTHERGAME"; }},
      {"thumbnail of another size",
       [](auto& r) {
         r[3].Put(32, 100);
         r[3].Put(36, 100);
         // Size and payload grow with the new dimensions, 48 + 40000 = 40048, so the record is
         // sound in itself and only disagrees with the settings. The payload leaves out the 32
         // header bytes.
         r[3].size = 48 + 4 * 100 * 100;
         r[3].payload.resize(size_t(r[3].size) - 32);
       }},
      {"one extension record too few", [](auto& r) { r.pop_back(); }},
      {"one extension record too many",
       [](auto& r) {
         // The extra record takes the next number and name, so only the count of records is wrong.
         SaveRecord extra = r.back();
         extra.number = 11;
         extra.name = "EXT3";
         r.push_back(extra);
       }},
      {"INFO counting one block", [](auto& r) { r[1].Put(40, 1); }},
      {"INFO with an extras class", [](auto& r) { r[1].Put(44, 1); }},
      {"unterminated comment", [](auto& r) { r[2].PutText(1760, std::string(32, 'A')); }},
      {"layer name with ..", [](auto& r) { r[6].PutText(32, "..\\..\\secret"); }},
      {"layer name from the root", [](auto& r) { r[6].PutText(32 + 256, "\\etc\\passwd"); }},
      {"layer name with a drive", [](auto& r) { r[6].PutText(32, "C:\\bg001"); }},
      {"voice name with ..", [](auto& r) { r[2].PutText(1248 + 64, "..\\v"); }},
      {"mode 500", status(80, 500)},
      {"mode -1", status(80, -1)},
      {"script level 7", status(96, 7)},
      {"level 1 without its script",
       [](auto& r) {
         r[2].Put(96, 1);
         r[2].Put(104, 5);
       }},
      {"call depth 9999", status(1952, 9999)},
      {"call depth -1", status(2976, -1)},
      {"line count -1", status(116, -1)},
      {"line count 1000", status(116, 1000)},
      {"choice total 65", status(132, 65)},
      {"prompt lines above the total", status(136, 3)},
      {"music 3 of three", status(144, 3)},
      {"frame time -5", status(180, -5)},
      {"frame time 60001", status(180, 60001)},
      {"sound volume past 2^24", status(208 + 2 * 4, (1 << 24) + 1)},
      {"sound number INT32_MIN", status(208 + 7 * 64 + 4, INT32_MIN)},
      {"voice volume INT32_MAX", status(736 + 2 * 4, INT32_MAX)},
      {"voice position -2^31", status(736 + 3 * 64 + 5 * 4, INT32_MIN)},
      {"an unused word of a sound channel", status(208 + 64 + 11 * 4, 1)},
      {"effect 9999", [](auto& r) { r[5].Put(32 + 3 * 1024 + 8, 9999); }},
      {"picture index 40", [](auto& r) { r[5].Put(32 + 1024 + 4, 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SaveRecord> records = testsupport::StandardSaveRecords(Shape());
    // Set before the edit, so that the cases about the mode can overwrite it.
    records[2].Put(80, mode::kPrintMessage);
    c.edit(records);
    WriteFile(2, testsupport::WriteSaveFile(records));
    game->SetVariable(9, 99);
    // Each restore override in SaveGame adds to this count, so an unchanged count means that the
    // file was refused before any part of it was restored.
    const int restores = game->restores;
    // A damaged file still counts as data: the slot is shown as taken, though it cannot be loaded.
    ASSERT_EQ(slot->ReadHeader(2), 1);
    EXPECT_EQ(slot->HasData(), 1);
    EXPECT_EQ(slot->IsLoadable(), 0);
    EXPECT_EQ(slot->Load(2), -1);
    EXPECT_EQ(game->restores, restores);
    EXPECT_EQ(game->GetVariable(9), 99);
  }

  // Cut at every record boundary, in the middle of every record, and one byte long.
  const std::vector<uint8_t> whole = testsupport::WriteSaveFile(testsupport::StandardSaveRecords(Shape()));
  // With the sizes from the first test the cuts begin 0, 16, 32, 64, 96, 2608, so the empty file
  // is among them.
  std::vector<size_t> cuts;
  size_t at = 0;
  for (const SaveRecord& r : testsupport::StandardSaveRecords(Shape())) {
    cuts.push_back(at);
    cuts.push_back(at + size_t(r.size) / 2);
    at += size_t(r.size);
  }
  cuts.push_back(whole.size() - 1);
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFile(2, std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
    const int restores = game->restores;
    slot->ReadHeader(2);
    EXPECT_EQ(slot->IsLoadable(), 0);
    EXPECT_EQ(slot->Load(2), -1);
    EXPECT_EQ(game->restores, restores);
  }
  // One byte past the last record is enough for a refusal: the file must end exactly where its
  // records do.
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  WriteFile(2, longer);
  EXPECT_EQ(slot->Load(2), -1);
  // The slot said once that file 2 is damaged, however often its page was
  // looked at, and the loadable file 1 said nothing.
  size_t said = 0;
  for (const std::string& line : h.BoxLines())
    if (line.find("sav\\data") != std::string::npos) {
      ++said;
      // "sav\data2.savは壊れているか、ほかのゲームのものです"
      EXPECT_EQ(line, std::string("ERROR: sav\\data2.sav") + enc::GetBuiltInTexts().saveFileUnusable);
    }
  // One box for file 2 in the whole test, although it was rewritten and read again for every case
  // and every cut.
  EXPECT_EQ(said, 1u);
  // A file that does not exist is the one case here where ReadHeader gives 0 and the slot is
  // empty.
  EXPECT_EQ(slot->ReadHeader(5), 0);
  EXPECT_EQ(slot->HasData(), 0);
  EXPECT_EQ(slot->Load(5), -1);
}

// A save that cannot be read at all is a taken slot that cannot be loaded,
// never an empty one, and says so once a run.
TEST_F(SaveSlotTest, ASaveThatCannotBeReadAtAllIsSaidAndNeverShownEmpty) {
  Start();
  const std::string file = h.Folder().Root() + "/sav/data3.sav";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(file); }},
      {"larger than a save may be", [&] {
         // A good save is written first and then stretched one byte past the read limit, so its
         // size is what stops it from being read.
         WriteFile(3, testsupport::WriteSaveFile(testsupport::StandardSaveRecords(Shape())));
         std::filesystem::resize_file(file, host::kDefaultReadLimit + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a folder as well as a file, and does nothing on the first pass when neither exists.
    std::filesystem::remove_all(file);
    c.make();
    h.Boxes().boxes.clear();
    // Both cases use the same file name, so the second would stay silent if the first one's
    // message were still remembered.
    host::ForgetFaultsSaidForTesting();  // a run of its own
    for (int look = 0; look < 2; ++look) {
      EXPECT_EQ(slot->ReadHeader(3), 1);
      EXPECT_EQ(slot->HasData(), 1);
      // An unreadable file has no version to compare; it gets 2, one of the two answers that
      // forbid a load.
      EXPECT_EQ(slot->CheckVersion(), 2);
      EXPECT_EQ(slot->IsLoadable(), 0);
    }
    EXPECT_EQ(slot->Load(3), -1);
    // "sav\data3.savが読めません", once.
    EXPECT_EQ(h.BoxLines(), std::vector<std::string>{std::string("ERROR: sav\\data3.sav") +
                                                     enc::GetBuiltInTexts().fileUnreadable});
  }
  std::filesystem::remove_all(file);
}

TEST_F(SaveSlotTest, AWriteThatFailsKeepsThePreviousSaveAndLeavesNoTemporaryFile) {
  Start();
  game->NewGame(0, 0, -1, 0);
  Frame();
  ASSERT_EQ(SaveInto(2), 0);
  const std::vector<uint8_t> old = h.Folder().Read("sav/data2.sav");
  // The game moves on, so that a new save would differ from the old one and a partial overwrite
  // could not go unnoticed.
  Frame(true);
  Settle();
  game->SetVariable(3, 33);
  // Bytes the disk takes before it fails: none, one, the first record exactly, inside GAMESTATUS,
  // up to the start of GAMEVAR, inside MESSAGE, and all but the last of 90948.
  for (long n : {0L, 1L, 32L, 5000L, 57968L, 90000L, 90947L}) {
    SCOPED_TRACE(n);
    host::SetWriteFaultForTesting(n);
    EXPECT_EQ(SaveInto(2), -1);
    // -1 lifts the fault, so it does not reach writes made outside the save under test.
    host::SetWriteFaultForTesting(-1);
    EXPECT_EQ(h.Folder().Read("sav/data2.sav"), old);
    EXPECT_EQ(SavFolder(h), std::vector<std::string>{"data2.sav"});
  }
  // With the fault gone the same slot saves again, so the failures left nothing behind that blocks
  // it.
  EXPECT_EQ(SaveInto(2), 0);
  EXPECT_NE(h.Folder().Read("sav/data2.sav"), old);
}

}  // namespace

namespace {

uint8_t Opaque(int, int) { return 255; }

TEST_F(SaveSlotTest, ASlotShowsItsThumbnailAndSaveTimeInDigitCells) {
  h.Folder().Write("dwq/sys/ta_sl_font.dwq", testsupport::CodedPictureFile(9, 120, 10, Opaque));
  Keys keys = kDataFileKeys;
  keys.push_back({"saveTimePrintX", "5"});
  keys.push_back({"saveTimePrintY", "107"});
  Start(keys);
  std::vector<SaveRecord> records = testsupport::StandardSaveRecords(Shape());
  // Year, month, day, then a 3 that is not shown, then hour and minute. One-digit values check the
  // leading zeros.
  const int32_t time[6] = {2004, 5, 12, 3, 9, 7};
  for (size_t i = 0; i < 6; ++i) records[2].Put(32 + 4 * i, time[i]);
  // Every pixel gets a colour of its own, so a shifted or sheared thumbnail gives a wrong value at
  // its last corner, pixel 99 * 132 + 131 = 13199.
  for (size_t i = 0; i < 132 * 100; ++i) records[3].Put(48 + 4 * i, int32_t(0x00400000u + i));
  WriteFile(6, testsupport::WriteSaveFile(records));
  ASSERT_EQ(slot->ReadHeader(6), 1);
  // Cleared first, so a place where nothing is drawn reads as zero.
  std::fill(GetScreenPixels(), GetScreenPixels() + 800 * 600, 0u);
  slot->Print(0, 0);

  EXPECT_EQ(h.Pixel(100, 100) & 0xFFFFFF, 0x400000u);
  EXPECT_EQ(h.Pixel(100 + 131, 100 + 99) & 0xFFFFFF, 0x400000u + 99 * 132 + 131);
  // Cell k of the font reads back as blue = 10 k + 1 at one pixel into the cell.
  std::string cells;
  for (int k = 0; k < 16; ++k) {
    // The slot's corner (100, 100) plus the configured (5, 107) gives (105, 207); the cells are
    // ten pixels wide.
    const uint32_t p = h.Pixel(105 + 10 * k + 1, 207 + 1);
    // Red 9 marks a pixel of the font picture, and blue divided by ten gives the cell: 101 is cell
    // 10, the colon, and 111 is cell 11, the slash. A place without a font pixel becomes a dot, as
    // between date and time.
    cells += (p & 0xFF0000) == 0x090000 ? "0123456789:/"[(p & 0xFF) / 10] : '.';
  }
  EXPECT_EQ(cells, "2004/05/12.09:07");
}

// The additional picture of a slot: one cell, (0, 0), whatever the stored
// special number; of several cells, the number's cell, none for a negative
// number.
TEST_F(SaveSlotTest, TheAdditionalPictureShowsTheCellOfTheSpecialNumber) {
  h.Folder().Write("dwq/sys/ta_addpic.dwq", testsupport::CodedPictureFile(6, 20, 20, Opaque));
  struct Case {
    int32_t multi, special;
    int cellX, cellY;  // -1: nothing drawn
  };
  // With two cells to a row, number 3 is column 3 % 2 = 1 and row 3 / 2 = 1, and number 1 is (1,
  // 0).
  const Case cases[] = {{0, -3, 0, 0}, {0, 5, 0, 0}, {1, -3, -1, -1}, {1, 3, 1, 1}, {1, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "multi " << c.multi << ", number " << c.special);
    // The slot points to the previous round's game, which Start is about to replace, so it goes
    // first.
    slot.reset();
    Keys keys = kDataFileKeys;
    keys.insert(keys.end(), {{"addPicPrintFlag", "1"}, {"fileNameAddPic", "ta_addpic"}, {"addPicSizeX", "10"},
                             {"addPicSizeY", "10"}, {"addPicPrintX", "300"}, {"addPicPrintY", "0"},
                             {"addPicMultiFlag", std::to_string(c.multi)}, {"addPicMultiNumberX", "2"}});
    Start(keys);
    std::vector<SaveRecord> records = testsupport::StandardSaveRecords(Shape());
    records[2].Put(184, c.special);
    WriteFile(6, testsupport::WriteSaveFile(records));
    ASSERT_EQ(slot->ReadHeader(6), 1);
    std::fill(GetScreenPixels(), GetScreenPixels() + 800 * 600, 0u);
    slot->Print(0, 0);
    // One pixel into the picture: 100 + 300 + 1 across and 100 + 0 + 1 down.
    const uint32_t shown = h.Pixel(401, 101) & 0xFFFFFF;
    if (c.cellX < 0)
      EXPECT_EQ(shown, 0u);
    else
      EXPECT_EQ(shown, testsupport::CodedPixel(6, c.cellX * 10 + 1, c.cellY * 10 + 1) & 0xFFFFFF);
  }
}

// Without a "date" variable the game says so once at start, not at every
// save; a load gives the text writer the saved hero names.
TEST_F(SaveSlotTest, ADateVariableMissingIsToldOnceAndALoadGivesBackTheHeroNames) {
  Start();
  // The table is replaced after the first start, so the game must be started again to meet the
  // missing variable.
  h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(testsupport::SpecialVariableTable({"date"})));
  slot.reset();
  game = &h.Start<SaveGame>();
  slot = std::make_unique<CSaveSlot>(game, 100, 100, nullptr);
  ASSERT_EQ(h.BoxLines().size(), 1u);
  game->NewGame(0, 0, -1, 0);
  Settle();
  game->file.SetHeroFamilyName("Aoi");
  game->file.SetHeroGivenName("Kei");
  ASSERT_EQ(SaveInto(3), 0);
  ASSERT_EQ(SaveInto(4), 0);
  EXPECT_EQ(h.BoxLines().size(), 1u);
  // The writer's names are static and outlive this test, so they are copied here and put back at
  // the end.
  const std::string family = CTextWriter::GetFamilyName(), given = CTextWriter::GetGivenName();
  // Names unlike the saved ones, so that finding the saved ones afterwards proves the load set
  // them.
  CTextWriter::SetFamilyName("X");
  CTextWriter::SetGivenName("Y");
  EXPECT_EQ(slot->Load(4), mode::kPrintMessage);
  EXPECT_STREQ(CTextWriter::GetFamilyName(), "Aoi");
  EXPECT_STREQ(CTextWriter::GetGivenName(), "Kei");
  CTextWriter::SetFamilyName(family.c_str());
  CTextWriter::SetGivenName(given.c_str());
}

TEST_F(SaveSlotTest, TheCursorOfTheHighlightedSlotRunsItsAnimation) {
  Keys keys = kDataFileKeys;
  // The save keys steer the cursor drawn by Print(1, ...), the load keys the one drawn by Print(2,
  // ...).
  for (auto kv : Keys{{"selectPrintMode", "2"},  {"saveAnimePattern", "4"}, {"saveAnimeType", "4"},
                      {"saveAnimeSpeed", "2"},   {"loadAnimePattern", "3"}, {"loadAnimeType", "5"},
                      {"loadAnimeSpeed", "4"}})
    keys.push_back(kv);
  Start(keys);
  std::string frames;
  for (int i = 0; i < 16; ++i) {
    slot->Print(1, 0);
    frames += char('0' + slot->GetCursorFrame());
  }
  // At speed 2 each frame lasts two draws; the cursor climbs to 3, comes back to 0 and is still
  // there for the last four draws.
  EXPECT_EQ(frames, "0011223322110000");
  // Counter 5 at speed 4 is frame 5 / 4 = 1 with one step of four gone, hence 75 percent and frame
  // 2 next. The sixteen draws of the save cursor do not carry over into this count.
  for (int i = 0; i < 6; ++i) slot->Print(2, 0);  // the sixth draw shows counter 5
  EXPECT_EQ(slot->GetCursorFrame(), 1);
  EXPECT_EQ(slot->GetCursorNextFrame(), 2);
  EXPECT_EQ(slot->GetCursorPercent(), 75);
  // Back to counter 0: the next draw shows frame 0 in full.
  slot->ResetAnimation();
  slot->Print(2, 0);
  EXPECT_EQ(slot->GetCursorFrame(), 0);
  EXPECT_EQ(slot->GetCursorPercent(), 100);
}

}  // namespace
