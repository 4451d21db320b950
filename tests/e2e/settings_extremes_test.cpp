// Every numeric setting of the start-up and the message screen, and the
// stored numbers of the system file, at the extremes (0, -1, 1, the int32
// limits and a number past them) through the real program on the demo game:
// it starts, shows its first message, takes clicks and closes cleanly, with no
// sanitizer report, hang or exhausted memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "game_run.h"
#include "support/game_folder_fixture.h"
#include "support/system_file_writer.h"
#include "support/table_writer.h"

namespace {

// The settings files of the demo and the numeric keys read from each while
// the game starts and shows its first message. The demo's own keys of a file
// stay as they are unless listed.
struct KeyGroup {
  std::string file;
  std::vector<std::string> keys;
};

const std::vector<KeyGroup>& Groups() {
  static const std::vector<KeyGroup> groups = {
      {"init/mainControl.xtx", {"windowSizeX", "windowSizeY"}},
      {"init/mainControl.xtx",
       {"oldUseGeneralFlag", "addVersionToWindowTitleFlag", "lowVersionNotPrintFlag", "middleVersionNotPrintFlag",
        "needBpp", "bppErrorMustAbortFlag", "bppErrorMesAddNumFlag", "windowSizeErrorMustAbortFlag",
        "windowSizeErrorMesAddNumFlag", "mmxErrorMustAbortFlag", "initRandomSeed", "noScriptFlag"}},
      {"init/game.xtx",
       {"frameTime", "dwqPackLevel", "highVersion", "middleVersion", "lowVersion", "directXVolumeFlag",
        "directXVolume", "miniCGReduce", "maxSkipFrame", "skipAdjustFrame", "extSaveDataNumber",
        "startMessageFlag", "backScriptSetCGOkFlag", "noWaitVSync", "useExtClass", "codecErrorRunMode",
        "santenUseFlag", "dashUseFlag", "escKeyExitOffFlag", "f9KeyExitOffFlag"}},
      {"init/PrintMessage.xtx",
       {"fontSize", "printX", "printY", "nextX", "nextY", "space", "LPrintX", "LPrintY", "LNextX", "LNextY",
        "windowMessageNumber", "fullMessageNumber", "nameFlag", "nameX", "nameY", "nameCenterFlag",
        "nameLengthMax", "nameFontSize", "nameSpace", "blockX", "blockY", "LBlockX", "LBlockY", "noVoiceWait",
        "voiceLastWait", "noVoiceLastWait", "autoMessageLastWait", "colorR", "colorG", "colorB",
        "shadeColorR", "nameColorR", "customMessageSpeed", "messageSpeed1", "messageSpeed5"}},
      {"init/messageWindow.xtx",
       {"printX", "printY", "sizeX", "sizeY", "nameWindowFlag", "namePrintX", "namePrintY", "nameSizeX",
        "nameSizeY", "windowNumberConfig", "windowNumberScript"}},
      {"init/messageCursor.xtx",
       {"sizeX1", "sizeY1", "printX1", "printY1", "printX3", "printY3", "animePattern1", "animeSpeed1"}},
      {"init/gameMouse.xtx", {"sizeX", "sizeY"}},
      {"init/nothing.xtx", {"fillColorR", "fillColorG", "fillColorB"}},
  };
  return groups;
}

const char* const kExtremes[] = {"0", "-1", "1", "2147483647", "-2147483647", "-2147483648", "99999999999"};

// A settings file as pairs: the demo's own, with keys replaced or added.
void SetKeys(const testsupport::TempGameFolder& folder, const std::string& file,
             const std::vector<std::string>& keys, const std::string& value) {
  std::vector<uint8_t> bytes = folder.Read(file);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string k, v;
  while (in >> k >> v) pairs.push_back({k, v});
  for (const std::string& key : keys) {
    bool found = false;
    for (auto& p : pairs)
      if (p.first == key) p.second = value, found = true;
    if (!found) pairs.push_back({key, value});
  }
  folder.Write(file, testsupport::XtxFromPairs(pairs));
}

// The first message comes on screen by frame 20; clicks move the story on.
constexpr char kRun[] = "frames 80; 20 click 400 500; 35 click 400 500; 50 click 400 500; 79 checksum";

void ExpectACleanRun(const testsupport::TempGameFolder& folder, const std::string& what) {
  const e2e::GameRun run = e2e::RunGame(folder.Root(), kRun, {.program = GAME_SJIS_PATH, .audioFile = "", .timeLimitSeconds = 600});
  std::vector<uint8_t> err = folder.Read("stderr.txt");
  const std::string errors(err.begin(), err.end());
  EXPECT_EQ(run.exitCode, 0) << what << "\n" << errors;
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << what << "\n" << errors;
  EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << what << "\n" << errors;
}

class SettingsExtremes : public ::testing::Test {
 protected:
  // Each run gets a fresh copy of the demo game, generated once.
  void Fresh() {
    static const testsupport::TempGameFolder demo;
    static const bool written = [] {
      if (!demo::WriteDemoGame(demo.Root())) return false;
      demo.Write("init/mainControl.xtx", testsupport::XtxFromPairs({{"checkMutexFlag", "0"}}));
      SetKeys(demo, "init/nothing.xtx", {"startupJumpScriptFlag"}, "1");  // past the logo and the title
      return true;
    }();
    ASSERT_TRUE(written);
    folder_ = std::make_unique<testsupport::TempGameFolder>();
    std::filesystem::copy(demo.Root(), folder_->Root(), std::filesystem::copy_options::recursive);
  }
  std::unique_ptr<testsupport::TempGameFolder> folder_;
};

}  // namespace

class SettingExtremes : public SettingsExtremes, public ::testing::WithParamInterface<size_t> {};

TEST_P(SettingExtremes, EveryNumericKeyOfTheGroupAtEachExtreme) {
  const KeyGroup& g = Groups()[GetParam()];
  for (const char* value : kExtremes) {
    Fresh();
    SetKeys(*folder_, g.file, g.keys, value);
    ExpectACleanRun(*folder_, g.file + " " + g.keys[0] + " .. = " + value);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, SettingExtremes, ::testing::Range(size_t(0), Groups().size()));

TEST_F(SettingsExtremes, EveryStoredSystemNumberAtItsExtremes) {
  const int32_t extremes[] = {0, -1, 1, INT32_MAX, -INT32_MAX, INT32_MIN};
  for (int32_t value : extremes) {
    Fresh();
    testsupport::SystemFileWriter w;
    // Every word of SYSTEM DATA apart from the texts, every system variable,
    // voice and music entry.
    for (int32_t offset = 32; offset < 2048; offset += 4)
      if (offset < 224 || offset >= 1536) w.SystemWord(offset, value);
    for (int32_t i = 0; i < 128; ++i) w.PayloadWord(testsupport::SystemFileWriter::kSystemVar, i, value);
    for (int32_t i = 0; i < 256; ++i) {
      w.PayloadWord(testsupport::SystemFileWriter::kVoiceFlag, i, value);
      w.PayloadWord(testsupport::SystemFileWriter::kMusicFlag, i, value);
    }
    folder_->Write("sav/sysfile.sav", w.Bytes());
    ExpectACleanRun(*folder_, "system words = " + std::to_string(value));
  }
}
