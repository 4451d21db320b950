// The game object's construction from the game and dataFile sections, the
// script tables and the CG lists, and its teardown. Construction never fails
// as a whole: a missing file leaves an empty table and the game goes on.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

#include "core/back_script.h"
#include "core/cg_list_name.h"
#include "core/common_game.h"
#include "ui/picture_pool.h"
#include "core/common_general.h"
#include "core/debug_text.h"
#include "core/frame_meter.h"
#include "core/frame_time.h"
#include "core/save_thumbnail.h"
#include "core/script_machine.h"
#include "core/variable_monitor.h"
#include "effects/effect_facade.h"
#include "platform/pixel_converter.h"
#include "graphics/picture.h"
#include "platform/direct_draw_display.h"
#include "platform/movie_player.h"
#include "platform/direct_sound_device.h"
#include "platform/static_sound_buffer.h"
#include "sound/mixer.h"
#include "sound/music_player.h"
#include "sound/wave_buffer.h"
#include "sysdata/scene_table.h"
#include "sysdata/scene_voice_table.h"
#include "sysdata/system_file.h"
#include "sysdata/variable_name_table.h"
#include "text/font_renderer.h"
#include "text/text_writer.h"
#include "graphics/picture_system.h"
#include "graphics/screen_buffer.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/system_mouse.h"
#include "ui/data_file.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"
#include "ui/picture_pool.h"

namespace {

// "残り日数" and "オプションオフ", the default variable names of the save's
// special number and of the option-off switch.
constexpr char kDefaultSpecialNumberVar[] = "\x8E\x63\x82\xE8\x93\xFA\x90\x94";
constexpr char kDefaultOptionOffVar[] = "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x83\x49\x83\x74";

// The modes whose user command may be bound to them by "%sIsDefault"; the
// minigame screen too, so that a story can start a game.
constexpr int32_t kDefaultCommandModes[] = {mode::kSelectPlace, mode::kSelectHeroin, mode::kPrintMovie,
                                            mode::kPrintCalendar, mode::kMiniGame};

// UserFunction's enum uses the same order, and LoadScriptTables reads one name for each element of
// builtinFunctions_, so the three have to be changed together.
constexpr const char* kBuiltinFunctionNames[] = {"adjustdate", "setscene", "savesystemfile", "layer",
                                                 "stopf5"};

// Returns a table whether or not the file could be read. Callers rely on this and use the pointer
// without a null test.
std::unique_ptr<CTextTable> LoadTable(const char* path, int invert) {
  auto table = std::make_unique<CTextTable>();
  table->Load(path, invert);
  return table;
}

}  // namespace

// The order of the steps matters: settings are read before the objects that use them, the screen
// buffer is made before the effects, and the script tables are loaded before variables are looked
// up by name. A width or height that is not positive falls back to 800 by 600.
CCommonGame::CCommonGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth,
                         int32_t screenHeight, int32_t colorDepth)
    : window_(window),
      systemFile_(systemFile),
      screenWidth_(screenWidth > 0 ? screenWidth : 800),
      screenHeight_(screenHeight > 0 ? screenHeight : 600),
      colorDepth_(colorDepth) {
  // The first entry starts in the mode for nothing, and -1 in nextMode means that no change is
  // waiting.
  modes_.currentMode.fill(0);
  modes_.currentMode[0] = mode::kNothing;
  modes_.nextMode.fill(-1);
  // Every screen takes the input states from the game when it is made.
  CreateInputStates();

  // Each GetGameInt and GetGameString below reads this table, so it has to be loaded before the
  // first of them.
  LoadGameSettings("game", 256);

  GetGameInt("errorLogFlag", &config_.errorLogFlag);
  // The name is made only when logging is on; AppendErrorLog tests the same flag before it uses
  // the name.
  if (config_.errorLogFlag) MakeErrorLogName();

  GetGameInt("dwqPackLevel", &config_.dwqPackLevel);
  // The pack level is set before the screen buffer and the pictures below are made.
  SetPicturePackLevelCount(config_.dwqPackLevel);
  screenBuffer_ = std::make_unique<CScreenBuffer>(screenWidth_, screenHeight_);
  picturePool_ = std::make_unique<CPicturePool>();
  debugText_ = std::make_unique<CDebugText>();
  dataFile_ = std::make_unique<CDataFile>();

  // Save identity: the dataFile section wins over the game section.
  const char* text = nullptr;
  if (GetGameString("saveHeaderName", &text)) config_.saveHeaderName = text;
  if (dataFile_->GetString(&text, "saveHeaderName")) config_.saveHeaderName = text;
  GetGameInt("extSaveDataNumber", &config_.extSaveDataNumber);
  // Reading into the same field a second time is what lets dataFile override the game section; the
  // sizes below are read in the same way.
  dataFile_->GetInt(&config_.extSaveDataNumber, "extSaveDataNumber");
  if (config_.extSaveDataNumber > 0) {
    // A save holds at most a few dozen records; a larger count is a bad setting.
    if (config_.extSaveDataNumber > 256) config_.extSaveDataNumber = 256;
    config_.extSaveDataSize.assign(size_t(config_.extSaveDataNumber), 0);
    // The keys count from 1 and the vector from 0, so extSaveDataSize1 goes to element 0. Each
    // size starts at 0 from the assign above.
    for (int32_t n = 1; n <= config_.extSaveDataNumber; ++n) {
      char key[64];
      std::snprintf(key, sizeof key, "extSaveDataSize%d", n);
      GetGameInt(key, &config_.extSaveDataSize[size_t(n - 1)]);
      dataFile_->GetInt(&config_.extSaveDataSize[size_t(n - 1)], key);
    }
  } else {
    config_.extSaveDataNumber = 0;
  }

  GetGameInt("directXVolumeFlag", &config_.directXVolumeFlag);
  GetGameInt("directXVolume", &config_.directXVolume);
  int32_t frameTime = frametime::kDefault;
  GetGameInt("frameTime", &frameTime);
  // An unusable frame time is logged and replaced, and the game still starts. The checked value
  // then becomes both the current and the default frame time.
  if (!frametime::IsSane(frameTime)) {
    host::DebugLog("frameTime %d is outside %d..%d: %d is used", int(frameTime), int(frametime::kMin),
                   int(frametime::kMax), int(frametime::kDefault));
    frameTime = frametime::kDefault;
  }
  frame_.frameTime = frame_.defaultFrameTime = frameTime;

  GetGameInt("startMessageFlag", &config_.startMessageFlag);
  if (config_.startMessageFlag && GetGameString("startMessage", &text)) config_.startMessage = text;
  GetGameInt("backScriptSetCGOkFlag", &config_.backScriptSetCGOkFlag);

  // The save thumbnail: 132 x 100, or the screen divided by miniCGReduce.
  GetGameInt("miniCGReduce", &config_.miniCGReduce);
  // Needs the screen size set in the initializer list and the setting read just above; the
  // thumbnail buffer further down takes its size from the result.
  ApplyMiniCGReduce();

  GetGameInt("f9KeyExitOffFlag", &config_.f9KeyExitOffFlag);
  GetGameInt("escKeyExitOffFlag", &config_.escKeyExitOffFlag);
  GetGameInt("F4OK", &config_.f4Ok);
  GetGameInt("F5Ok", &config_.f5Ok);
  GetGameInt("movieVolumeNotUse", &config_.movieVolumeNotUse);
  GetGameInt("soundVoiceVolumeNotUse", &config_.soundVoiceVolumeNotUse);
  GetGameInt("noWaitVSync", &config_.noWaitVSync);
  GetGameInt("maxSkipFrame", &config_.maxSkipFrame);
  // Keeps the limit at one or more, whatever the setting says.
  if (config_.maxSkipFrame < 1) config_.maxSkipFrame = 1;
  GetGameInt("skipAdjustFrame", &config_.skipAdjustFrame);
  GetGameInt("mustSetVoiceFlag", &config_.mustSetVoiceFlag);
  GetGameInt("mustSetMusicFlag", &config_.mustSetMusicFlag);
  GetGameInt("mustSetCGFlag", &config_.mustSetCGFlag);
  GetGameInt("mustSetFilmFlag", &config_.mustSetFilmFlag);
  GetGameInt("mustSetMessageFlag", &config_.mustSetMessageFlag);

  // Modes without a name have no key and are passed over. The flag is written only when the lookup
  // reports a value, so other modes keep the state they had. LoadScriptTables reads these flags,
  // so this loop has to run before it.
  for (int32_t m = 0; m < kModeCount; ++m) {
    const char* name = GetModeName(m);
    if (!name) continue;
    char key[96];
    std::snprintf(key, sizeof key, "%sClassDisable", name);
    int32_t value = 0;
    if (GetGameInt(key, &value)) modes_.disabled[size_t(m)] = value != 0;
  }

  GetGameInt("useExtClass", &config_.useExtClass);
  CreateBackButtonSettings();
  GetGameInt("codecErrorRunMode", &config_.codecErrorRunMode);

  // Version: here the game section wins over dataFile.
  dataFile_->GetInt(&config_.highVersion, "highVersion");
  dataFile_->GetInt(&config_.middleVersion, "middleVersion");
  dataFile_->GetInt(&config_.lowVersion, "lowVersion");
  GetGameInt("highVersion", &config_.highVersion);
  GetGameInt("middleVersion", &config_.middleVersion);
  GetGameInt("lowVersion", &config_.lowVersion);
  SetVersion(config_.highVersion, config_.middleVersion, config_.lowVersion);

  // The CG lists the shell counted (and handed to the system file's layout).
  if (sysfile::GetCGListTotal() > 0) LoadCGLists(sysfile::GetCGListTotal());

  if (systemFile_) {
    // Script variables 200 to 299 start with the system file's variables 0 to 99, so variable 205
    // takes system variable 5.
    for (int32_t i = 0; i < 100; ++i) variables_[size_t(200 + i)] = systemFile_->GetSystemVariable(i);
    // The stored window position is read before CreateDisplay runs.
    systemFile_->GetWindowPosition(&windowX_, &windowY_);
  }
  CreateDisplay();

  // Four bytes for each pixel: 800 by 600 takes 1,920,000 bytes. The factors are widened first so
  // that the product is not formed in 32 bits.
  screenCopy_.AllocateZeroed(size_t(screenWidth_) * size_t(screenHeight_) * 4);
  for (auto& picture : sparePictures_) picture = std::make_unique<CPicture>(screenWidth_, screenHeight_, 0);
  exitFadePicture_ = std::make_unique<CPicture>(screenWidth_, screenHeight_, 0);
  enterFadePicture_ = std::make_unique<CPicture>(screenWidth_, screenHeight_, 0);
  // The thumbnail maker always writes 132 x 100 pixels, so the buffer never
  // holds less, whatever thumbnail size miniCGReduce gives.
  miniCG_.assign(std::max(size_t(miniCGWidth_) * size_t(miniCGHeight_), kThumbnailPixels), 0);

  GetGameInt("noSceneListFlag", &config_.noSceneListFlag);
  if (!config_.noSceneListFlag) {
    sceneTable_ = std::make_unique<CSceneTable>();
    sceneCharaCount_ = sceneTable_->GetGroupCount();
  }
  // The layer manager takes its size from the screen buffer made above.
  effects_ = std::make_unique<CEffectFacade>();
  GetGameInt("noScriptFlag", &config_.noScriptFlag);
  // Without scripts the three machines stay null, so later code has to test them, as the reset of
  // machine 0 below does.
  if (!config_.noScriptFlag) {
    machines_[0] = std::make_unique<CScriptMachine>(this, 0x4000);
    machines_[1] = std::make_unique<CScriptMachine>(this, 0x80000);
    machines_[2] = std::make_unique<CScriptMachine>(this, -1);
    machines_[0]->LoadScript("spt\\sys.spt");
  }
  // Runs before the lookups below because it makes tables_.var and variableNames_. Both exist even
  // in a game without scripts, where the table is just empty, so the next steps can use them
  // without a test.
  LoadScriptTables();
  if (!config_.noScriptFlag) sceneVoices_ = std::make_unique<CSceneVoiceTable>();

  GetGameInt("specialNumberForSaveSetFlag", &config_.specialNumberForSaveSetFlag);
  if (config_.specialNumberForSaveSetFlag) {
    config_.specialNumberForSaveVarName = kDefaultSpecialNumberVar;
    if (GetGameString("specialNumberForSaveVarName", &text)) config_.specialNumberForSaveVarName = text;
  }
  if (config_.specialNumberForSaveSetFlag) {
    // Searched in the names themselves: a missing name shows no box.
    const int32_t at = tables_.var->Find(config_.specialNumberForSaveVarName.c_str(), -1, 0);
    // A position beyond the script variables is treated like a name that was not found, so the
    // stored number is either negative or a valid index.
    specialNumberVariable_ = at < kVariableCount ? at : -1;
  }
  GetGameInt("optionOffVarFlag", &config_.optionOffVarFlag);
  if (config_.optionOffVarFlag) {
    config_.optionOffVarName = kDefaultOptionOffVar;
    if (GetGameString("optionOffVarName", &text)) config_.optionOffVarName = text;
    optionOffVariable_ = GetVariableNumber(config_.optionOffVarName.c_str());
  }
  GetGameInt("floatingLayerFlashFlag", &config_.floatingLayerFlashFlag);
  // Completes the lookup that LoadScriptTables began with the calendar names; it needs
  // variableNames_ from there.
  if (!config_.noScriptFlag) FindSpecialVariables();
  // Writes through the date and year numbers found by FindDateVariables, and does nothing for a
  // name the game does not define.
  SetCalendarStart();

  GetGameInt("defaultMusicFadeInTime", &config_.defaultMusicFadeInTime);
  GetGameInt("defaultMusicFadeOutTime", &config_.defaultMusicFadeOutTime);
  GetGameInt("soundChannel", &config_.soundChannel);
  GetGameInt("samplingRate", &config_.samplingRate);
  GetGameInt("samplingBit", &config_.samplingBit);
  GetGameInt("primaryFormatSetFlag", &config_.primaryFormatSetFlag);
  GetGameInt("sound3DFlag", &config_.sound3DFlag);
  GetGameInt("systemSoundLoadNumber", &config_.systemSoundLoadNumber);
  // Comes after the sound settings above, so that channel, rate and bit depth are already in
  // config_ when the sound objects are made.
  CreateSoundObjects();

  if (GetGameString("defaultFont", &text)) config_.defaultFont = text;
  GetGameInt("userFontNumber", &config_.userFontNumber);
  // Keys are numbered from 1, and no more than 256 are tried however large the setting is. Empty
  // names are left out, so a font's place in the list can differ from its key number. CreateFonts
  // follows once the list is complete.
  for (int32_t n = 1; n <= config_.userFontNumber && n <= 256; ++n) {
    char key[64];
    std::snprintf(key, sizeof key, "userFont%dFileName", n);
    if (GetGameString(key, &text) && text[0]) config_.userFontFileNames.emplace_back(text);
  }
  CreateFonts();

  GetGameInt("gameMouseCreateFlag", &config_.gameMouseCreateFlag);
  GetGameInt("messageCursorCreateFlag", &config_.messageCursorCreateFlag);
  GetGameInt("optionButtonCreateFlag", &config_.optionButtonCreateFlag);
  GetGameInt("sceneButtonCreateFlag", &config_.sceneButtonCreateFlag);
  GetGameInt("sceneButtonMode", &config_.sceneButtonMode);
  GetGameInt("noMessageWindowFlag", &config_.noMessageWindowFlag);

  LoadBossSettings();
  GetGameInt("allMusicSetFlag", &config_.allMusicSetFlag);

  GetGameInt("pictureBufferInitSizeFlag", &config_.pictureBufferInitSizeFlag);
  GetGameInt("pictureBufferInitLoadFlag", &config_.pictureBufferInitLoadFlag);
  InitLayerPictures();
  CreateLoadMeter();
  ConfigureFrameSkip();
  CreateBackScriptAndMonitor();

  scriptRunFlag_ = 0;
  // Starts machine 0 at the beginning of the script loaded above, with no calls open.
  if (machines_[0]) {
    machines_[0]->SetPC(0);
    machines_[0]->SetCallDepth(0);
  }
  controlSkip_ = 0;
  SetAutoMode(0);

  // The writer's inserted names and its two special-glyph switches.
  if (systemFile_) {
    // The temporary string provides a terminated copy of the name, and it lives only until this
    // call returns.
    CTextWriter::SetFamilyName(std::string(systemFile_->GetHeroFamilyName()).c_str());
    CTextWriter::SetGivenName(std::string(systemFile_->GetHeroGivenName()).c_str());
  }
  GetGameInt("santenUseFlag", &config_.santenUseFlag);
  GetGameInt("dashUseFlag", &config_.dashUseFlag);
  CTextWriter::SetEllipsisGlyphs(config_.santenUseFlag != 0);
  CTextWriter::SetDashGlyphs(config_.dashUseFlag != 0);

  GetGameInt("shortCutSystemMenuSound", &config_.shortCutSystemMenuSound);
  // The save, load and config sounds take the system menu's sound first, and then their own keys
  // can replace it. A game can therefore set one key for all four, but this line has to stay
  // between the two groups of reads.
  config_.shortCutSaveSound = config_.shortCutLoadSound = config_.shortCutConfigSound =
      config_.shortCutSystemMenuSound;
  GetGameInt("shortCutSaveSound", &config_.shortCutSaveSound);
  GetGameInt("shortCutLoadSound", &config_.shortCutLoadSound);
  GetGameInt("shortCutConfigSound", &config_.shortCutConfigSound);

  effects_->ResetAllLayers(0);
  // The state is reset near the end, when the tables, machines, effects and sound objects have
  // been set up.
  ResetGameState();
  RequestFullScreenUpdate();
}

// Without scripts only the music list, the system sounds and an existing movie list are read from
// files, and the variable table is made but left empty. The constructor calls this after the
// disabled modes are known and before it looks up variables.
void CCommonGame::LoadScriptTables() {
  const bool scripts = config_.noScriptFlag == 0;
  tables_.var = std::make_unique<CTextTable>();
  if (scripts) tables_.var->Load("spt\\var.fxf", 1);
  // The name table is given a plain pointer to tables_.var, which must therefore outlive it; the
  // destructor releases the two in that order.
  variableNames_ = std::make_unique<CVariableNameTable>(tables_.var.get());
  if (scripts) FindDateVariables();
  if (scripts) tables_.project = LoadTable("spt\\project.xtx", 0);

  tables_.bgmList = LoadTable("spt\\bgmlist.xtx", 0);
  // Each piece of music takes two tokens, so 40 tokens mean 20 pieces.
  musicCount_ = tables_.bgmList->GetCount() / 2;
  tables_.systemSe = LoadTable("kel\\systemse.xtx", 0);

  if (scripts) {
    tables_.seList = LoadTable("spt\\selist.xtx", 0);
    tables_.charaName = LoadTable("spt\\charaname.xtx", 0);
    tables_.function = LoadTable("spt\\function.xtx", 0);
    for (size_t i = 0; i < builtinFunctions_.size(); ++i) {
      // A function also takes two tokens, so a name found at token 6 has the id 3. A missing name
      // is kept as -1 and not halved, because -1 / 2 would be 0, the id of the first function.
      int32_t at = tables_.function->Find(kBuiltinFunctionNames[i], -1, 0);
      builtinFunctions_[i] = at < 0 ? -1 : at / 2;
    }
    tables_.command = LoadTable("spt\\command.xtx", 0);
  }
  // The movie list is optional: no table and no message when it is missing.
  if (host::GameFileExists("spt\\movielist.xtx")) tables_.movieList = LoadTable("spt\\movielist.xtx", 0);

  for (int32_t m : kDefaultCommandModes) {
    // A disabled mode is never bound, so its user command reaches OnUserCommand and opens no
    // screen.
    if (modes_.disabled[size_t(m)]) continue;
    char key[96];
    std::snprintf(key, sizeof key, "%sIsDefault", GetModeName(m));
    int32_t value = 0;
    GetGameInt(key, &value);
    // This binding is what UserCommand finds through FindDefaultCommandMode. It comes after the
    // command table has been loaded.
    if (value != 0) RegisterDefaultCommand(m, GetModeName(m));
  }
}

// A reduce value of 0 or less keeps 132 by 100. Otherwise the width is rounded down to a multiple
// of 4: at 800 by 600 a value of 6 gives 133, rounded to 132, and a height of 100.
void CCommonGame::ApplyMiniCGReduce() {
  miniCGWidth_ = 132;
  miniCGHeight_ = 100;
  if (config_.miniCGReduce > 0) {
    miniCGWidth_ = (screenWidth_ / config_.miniCGReduce) & ~3;
    miniCGHeight_ = screenHeight_ / config_.miniCGReduce;
  }
}

// The members are released by hand because their order matters: users go before what they use. A
// new member that points into another one needs its place in this sequence.
CCommonGame::~CCommonGame() {
  ReleaseSoundBuffers();
  // The screens go first: their own teardown may still ask the game for its parts.
  for (auto& screen : modes_.classes) screen.reset();
  loadMeter_.reset();
  // The monitor was given tables_.var and this game when it was made, so it goes while both are
  // still whole.
  monitor_.reset();
  backScript_.reset();

  for (int level = 2; level >= 0; --level) machines_[size_t(level)].reset();
  enterFadePicture_.reset();
  exitFadePicture_.reset();
  for (auto& picture : sparePictures_) picture.reset();
  bossPicture_.reset();
  sceneTable_.reset();
  // The sound device goes only after the sound buffers were released at the top.
  ReleaseSoundDevice();
  converter_.reset();
  display_.reset();

  // Must come before tables_.var is released, since it was built on a pointer to that table.
  variableNames_.reset();

  tables_.cgLists.clear();
  cgCounts_.clear();
  tables_.function.reset();
  tables_.movieList.reset();
  tables_.command.reset();
  sceneVoices_.reset();
  tables_.charaName.reset();
  tables_.project.reset();
  tables_.seList.reset();
  tables_.systemSe.reset();
  tables_.var.reset();
  tables_.bgmList.reset();

  // The layer and slot pictures go before the picture system does.
  effects_.reset();
  dataFile_.reset();
  miniCG_.clear();
  screenCopy_.Free();
  textWriter_.reset();
  fontRenderer_.reset();
  // The screen buffer takes the picture system down with it.
  screenBuffer_.reset();
  config_.extSaveDataSize.clear();
  picturePool_.reset();
  // The settings go last, so that GetGameInt and GetGameString still have their table while the
  // other parts are taken down.
  tables_.settings.Release();
}

void CCommonGame::LoadGameSettings(const char* section, int32_t sizeHint) {
  tables_.settings.Load(section, sizeHint);
}

// The settings table takes the value before the key, the reverse of this wrapper. The result tells
// a caller whether a value was found, as the loop over the disabled modes uses it.
int CCommonGame::GetGameInt(const char* key, int32_t* value) const { return tables_.settings.GetInt(value, key); }

int CCommonGame::GetGameString(const char* key, const char** value) const {
  return tables_.settings.GetString(value, key);
}

void CCommonGame::LoadCGLists(int32_t count) {
  // The lists are loaded once: a further call returns here and leaves the tables and counts as
  // they are.
  if (!tables_.cgLists.empty() || count <= 0) return;
  if (count > kMaxCGLists) count = kMaxCGLists;
  cgListCount_ = count;
  tables_.cgLists.resize(size_t(count));
  cgCounts_.assign(size_t(count), 0);
  for (int32_t i = 0; i < count; ++i) {
    char path[64];
    // The file names count from 1 and the lists from 0, so list 0 comes from the file numbered 1.
    MakeCGListFileName(i + 1, path, sizeof path);
    tables_.cgLists[size_t(i)] = LoadTable(path, 0);
    // The count is the number of tokens, and 0 for a file that could not be read. LoadTable never
    // returns null, so the pointer needs no test.
    cgCounts_[size_t(i)] = tables_.cgLists[size_t(i)]->GetCount();
  }
}

// Called once from the constructor, so all the lines of one run go to the same file, named after
// its start.
void CCommonGame::MakeErrorLogName() {
  // "%d年%d月%d日%d時%d分%d秒.txt" with the local start time.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[128];
  // The escapes are the Shift-JIS bytes of the date characters. Each one is followed by a
  // backslash, a percent sign or a dot, none of them a hex digit; a digit there would be taken
  // into the escape. The numbers are not padded.
  std::snprintf(name, sizeof name, "%d\x94\x4E%d\x8C\x8E%d\x93\xFA%d\x8E\x9E%d\x95\xAA%d\x95\x62.txt",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec);
  errorLogName_ = name;
}

int CCommonGame::AppendErrorLog(const char* text) {
  if (!config_.errorLogFlag || !text) return 0;
  // The file is opened and closed for each line, so earlier lines are not left in the program's
  // buffer if the game ends abruptly. Binary mode writes the line end as given. The return value 1
  // means that the file could be opened.
  std::FILE* f = host::OpenGameFileStream(errorLogName_, "ab");
  if (!f) return 0;
  std::fprintf(f, "%s\r\n", text);
  std::fclose(f);
  return 1;
}

void CCommonGame::SetVersion(int32_t high, int32_t middle, int32_t low) {
  // Version 1.2.3 becomes 0x010203. The parts are not masked, so a middle or low number above 255
  // would run into the part above it.
  version_ = int32_t((uint32_t(high) << 16) | (uint32_t(middle) << 8) | uint32_t(low));
}

void CCommonGame::CreateBackButtonSettings() {
  GetGameInt("createBackButtonFlag", &config_.createBackButtonFlag);
  if (config_.createBackButtonFlag) CreateGameBackButton();
}

// No meter is made here; the call only reads the setting.
void CCommonGame::CreateLoadMeter() { GetGameInt("fukaPrintFlag", &config_.fukaPrintFlag); }

void CCommonGame::GetMiniCGSize(int32_t* width, int32_t* height) {
  // Either pointer may be null when the caller wants just one of the two sizes.
  if (width) *width = miniCGWidth_;
  if (height) *height = miniCGHeight_;
}

// Counts from 0, while the setting keys count from 1: n = 0 gives the value of extSaveDataSize1. A
// number outside the list gives 0.
int32_t CCommonGame::GetExtSaveDataSize(int32_t n) {
  if (n < 0 || n >= int32_t(config_.extSaveDataSize.size())) return 0;
  return config_.extSaveDataSize[size_t(n)];
}
