// The game object: one instance for the whole run, created by the shell as the
// product's CGame. It owns every subsystem object but the system file, runs
// one frame per main-loop tick and switches between the screens (modes).
// Everything the screens, the script machine, the shell and the product ask of
// the game goes through its virtual operations, declared here in their fixed
// order so that a product can replace any of them. The bodies live in
// common_game_*.cpp by concern (construction, frame, modes, services).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/display_factory.h"
#include "core/frame_skip.h"
#include "core/game_callback.h"
#include "core/mode_table.h"
#include "core/save_records.h"
#include "host/aligned_buffer.h"
#include "host/window_messages.h"
#include "text/config_file.h"
#include "text/text_table.h"

class CCommonGeneral;
class CMessageScreen;
class CHistoryScreen;
class CChoiceScreen;
class CPicture;
class CMouseState;
class CKeyboardState;
class CInputState;
class CFontRenderer;
class CTextWriter;
class CSystemFile;
class CBackButton;
class CUpDownButtons;
class CDirectSoundDevice;
class CStaticSoundBuffer;
class CWaveBuffer;
class CMixer;
class CMoviePlayer;
class CMusicPlayer;
class CDataFile;
class CScreenBuffer;
class CPicturePool;
class CScriptMachine;
class CDirectDrawDisplay;
class CPixelConverter;
class CSceneTable;
class CSceneVoiceTable;
class CVariableNameTable;
class CEffectFacade;
class CBackScript;
class CVariableMonitor;
class CFrameMeter;
class CDebugText;
struct Point;
namespace host {
class MouseSystemQuery;
}

class CCommonGame : public CGameCallBack {
 public:
  // The message the movie player posts to the window (the first after the
  // application messages begin).
  static constexpr uint32_t kMovieNotice = 0x8001;
  // The screen given by the shell (window width and height), 800 x 600 by default.
  CCommonGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
              int32_t colorDepth);
  CCommonGame(const CCommonGame&) = delete;
  CCommonGame& operator=(const CCommonGame&) = delete;

  // ---- Virtual operations in declaration order ----
  ~CCommonGame() override;

  // The script machine's callbacks.
  void SystemCommand(int32_t code, int32_t count, const void* data) override;
  void SetCommandText(int32_t code, int32_t count, const char* text) override;
  void UserCommand(int32_t id, int32_t count, const int32_t* values) override;
  void UserFunction(int32_t id, int32_t count, const int32_t* values) override;
  int32_t GetVariable(int32_t n) override;
  int32_t GetSpecialVariable(int32_t n) override;
  void SetVariable(int32_t n, int32_t value) override;

  virtual void OnUserCommand(int32_t, int32_t, const int32_t*) {}
  virtual void OnUserFunction(int32_t, int32_t, const int32_t*) {}
  virtual CPicture* GetBackgroundPicture() { return sparePictures_[0].get(); }
  virtual CPicture* GetSparePicture() { return sparePictures_[1].get(); }
  virtual CMouseState* GetMouseState() { return mouseState_.get(); }
  virtual CInputState* GetInputState() { return inputState_.get(); }
  virtual CFontRenderer* GetFontRenderer() { return fontRenderer_.get(); }
  virtual CTextWriter* GetMessagePrinter() { return textWriter_.get(); }
  // The scene gallery's thumbnails, lines, voices and layers; null with noScriptFlag.
  CSceneVoiceTable* GetSceneVoiceTable() const { return sceneVoices_.get(); }
  virtual int32_t GetCGListCount() { return cgListCount_; }
  virtual int32_t GetSceneCharaCount() { return sceneCharaCount_; }
  virtual void SetCurrentCGList(int32_t value) { currentCGList_ = value; }
  virtual void SetCurrentSceneChara(int32_t value) { currentSceneChara_ = value; }
  virtual int32_t GetCurrentCGList() { return currentCGList_; }
  virtual int32_t GetCurrentSceneChara() { return currentSceneChara_; }
  virtual void StopSkip() { skipFlag_ = 0; }
  virtual void SetScriptRunFlag(int32_t flag) { scriptRunFlag_ = flag; }
  virtual int CheckKey(int32_t key);
  virtual void SetSceneReplayMode(int32_t flag) { sceneReplayMode_ = flag; }
  virtual void SetReturnModeOf(int32_t mode, int32_t returnMode);
  virtual void ToWindowMode();
  virtual void ToFullScreenMode();
  virtual void MakeErrorLogName();
  virtual int AppendErrorLog(const char* text);
  virtual int32_t GetControlSkip() { return controlSkip_; }
  virtual void SetControlSkip(int32_t flag) { controlSkip_ = flag; }
  virtual void StepLayers();
  virtual void AdvanceLayerTime(int32_t frames);
  virtual void SetCurrentCG(int32_t value) { currentCG_ = value; }
  virtual void SetCurrentScene(int32_t value) { currentScene_ = value; }
  virtual void SkipLayerEffects();
  virtual void DrawLayers(int32_t pass);
  virtual int IsCGSeen(int32_t list, int32_t index);
  virtual int IsSceneSeen(int32_t chara, int32_t scene);
  virtual int IsSceneMarked(int32_t chara, int32_t scene);
  virtual uint32_t* GetScreenCopyBuffer() { return reinterpret_cast<uint32_t*>(screenCopy_.Data()); }
  virtual void JumpToCase(int32_t value);
  virtual CPicture* GetFadePicture(int32_t which) { return which == 0 ? exitFadePicture_.get() : enterFadePicture_.get(); }
  virtual int32_t GetStoredTransitionPattern() { return storedTransitionPattern_; }
  virtual int32_t GetStoredTransitionLength() { return storedTransitionLength_; }
  // The player's setting 2: the message screen's skip passes unread messages too.
  virtual int IsSkipUnreadOn() { return GetSystemSetting(2) != 0; }
  virtual int32_t GetCurrentCG() { return currentCG_; }
  virtual int32_t PreviousCG();
  virtual int32_t NextCG();
  // The voice switch of character k in the system file (1: on).
  virtual int IsVoiceOn(int32_t k);
  virtual int IsVoiceHeard(int32_t k);
  virtual void SetVoiceOn(int32_t k, int32_t on);
  virtual void SetSaveSourceMode(int32_t mode) { saveSourceMode_ = mode; }
  virtual void DrawStoredTransition(int32_t step);
  virtual void AddBacklogLine(const char* text, int32_t r, int32_t g, int32_t b);
  virtual int32_t IsMessageVoiced() { return messageVoiced_; }
  virtual int32_t GetVoiceLength() { return voiceLength_; }
  virtual void SetMessageRead(int32_t message, int32_t script);
  virtual int IsMessageRead(int32_t message, int32_t script);
  virtual void SetBacklogLineColor(int32_t n, int32_t r, int32_t g, int32_t b);
  // The voice of the next history line (the voice command on channels 0 and 1).
  void SetBacklogLineVoice(const char* name);
  virtual int32_t GetLateTime() { return frame_.lateTime; }
  virtual int IsFrameSkipOff();
  virtual int32_t IsSceneReplayMode() { return sceneReplayMode_; }
  // The offset moves the windows (none when null).
  virtual int DrawMessageWindow(int32_t show, int32_t withName, const Point* offset);
  virtual void DrawMessageWindowAlways(int32_t show, int32_t withName, const Point* offset);
  virtual void DrawWaitWindow(int32_t show, int32_t withName, const Point* offset);
  virtual int32_t GetCGCount(int32_t list);
  virtual int32_t GetSceneCount(int32_t chara);
  virtual int32_t GetMarkedSceneCount(int32_t chara);
  virtual CPicture* GetCachedPicture(const char*, int32_t) { return nullptr; }
  virtual int32_t GetSystemSetting(int32_t n);
  virtual void SetSystemSetting(int32_t n, int32_t value);
  virtual const char* GetCGFileName(int32_t list, int32_t index, int32_t strip);
  virtual void Quit();
  virtual CBackButton* GetBackButton() { return nullptr; }
  virtual int PlayVoiceFile(const char* voiceName);
  virtual void SetStartValueA(int32_t value) { startValueA_ = value; }
  virtual void SetStartValueB(int32_t value) { startValueB_ = value; }
  virtual void HookModeEnter(int32_t) {}
  virtual int SaveStatePart(int32_t part, uint8_t* record);
  virtual int FillGameStatus(uint8_t* record);
  // Copies thumbnail pixels to record + 48 (kind -2: the thumbnail as the
  // maker made it, row by row at the record's width and height (offsets 32
  // and 36), zero where the thumbnail ends; -1: width x height, 0: 4800,
  // else 13200), never more than the record of recordBytes or the thumbnail
  // buffer holds. 0 without a record or buffer.
  virtual int FillMiniCG(uint8_t* record, size_t recordBytes, int32_t kind, int32_t width, int32_t height);
  virtual int FillGameVar(uint8_t* record);
  virtual int FillEffect(uint8_t* record);
  virtual int FillEffectFileName(uint8_t* record);
  virtual int FillMessage(uint8_t* record);
  virtual int FillOmakeClass(uint8_t* payload);
  virtual int LoadStatePart(int32_t part, const uint8_t* record);
  virtual int RestoreInfo(const uint8_t* record);
  virtual int RestoreGameStatus(const uint8_t* record);
  virtual int RestoreGameVar(const uint8_t* record);
  virtual int RestoreEffect(const uint8_t* record);
  virtual int RestoreEffectFileName(const uint8_t* record);
  virtual int RestoreMessage(const uint8_t* record);
  virtual int RestoreOmakeClass(const uint8_t* payload);
  virtual int32_t GetWeekday(int32_t date);
  virtual void PlayClickSound(int32_t n);
  // The system file's volume mode: volumes go to the sound device instead of the mixer.
  virtual int IsDirectXVolumeMode();
  virtual int32_t GetCGPercent();
  virtual int32_t GetCGListPercent(int32_t list);
  virtual int32_t GetScenePercent();
  virtual int32_t GetSceneCharaPercent(int32_t chara);
  virtual void CaptureMiniCG();
  virtual int32_t NewGame(int32_t ignored, int32_t stopMusic, int32_t variable, int32_t value);
  virtual int32_t ResumeLoadedGame();
  virtual void RestartScript(int32_t variable, int32_t value);
  virtual void InitOverlays();
  virtual void SetVoiceSuppress(int32_t flag) { voiceSuppress_ = flag; }
  virtual void ResetFrameCounters();
  virtual void CountFrameTime(int32_t elapsed);
  virtual void PollMouse();
  virtual host::LRESULT WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                   host::LPARAM lParam);
  virtual void ClearKeyboard();
  virtual void ToggleScreenMode();
  virtual void PrepareExit();
  virtual void RecordPaintRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void AddPendingUpdateRects();
  virtual int IsHolidayDate(int32_t month, int32_t day);
  virtual void FindDateVariables();
  // The number of the `date` variable found at start, -1 without one.
  int32_t GetDateVariableNumber() const;
  virtual void PrintInitializing() {}
  virtual int OnGameStart() { return 1; }
  virtual int NextReplayBlock();
  virtual int StartSceneReplay();
  virtual void SetDesktopSize(int32_t width, int32_t height);
  virtual void RestoreWorkPictures() {}
  virtual void DiscardWorkPictures() {}
  // The number of the named script variable (spt\var.fxf), or -1 with the
  // variable table's "var not found" box.
  virtual int32_t GetVariableNumber(const char* name);
  virtual void OnNewGame(int32_t, int32_t) {}
  virtual int32_t HookAfterResume() { return 0; }
  virtual CUpDownButtons* GetUpDownButtons() { return nullptr; }
  virtual void SaveSystemFile();
  virtual void HookMessagePrinted(int32_t) {}
  virtual void RequestMessageCursorAtWindow(int32_t kind);
  virtual void RequestMessageCursor(int32_t x, int32_t y, int32_t kind);
  virtual CDirectSoundDevice* GetSoundDevice();
  virtual CMoviePlayer* GetMoviePlayer() { return moviePlayer_.get(); }
  // Movies play only while this is 1 (the codec error screen's choice).
  int32_t GetCodecErrorRunMode() const { return config_.codecErrorRunMode; }
  void SetCodecErrorRunMode(int32_t flag) { config_.codecErrorRunMode = flag; }
  // Hides the system cursor over the window (the movie screen at its end).
  void HideCursor();
  virtual int32_t IsBossScreenOn() { return bossScreenOn_; }
  virtual void SetBossScreenOn(int32_t flag) { bossScreenOn_ = flag; }
  virtual void SetOptionOffVariable(int32_t flag);
  virtual void SetMessageKind(int32_t flag);
  // System sound n (a preloaded one, one of kel\systemse.xtx, or -1: what
  // the loader holds); kind 1 takes the voice volume and switch.
  virtual void PlaySystemSound(int32_t n, int32_t kind);
  virtual int PlaySoundFile(const char* name, int32_t volumeOffset);
  virtual int32_t GetExtSaveDataCount() { return config_.extSaveDataNumber; }
  virtual int32_t GetExtSaveDataSize(int32_t n);
  virtual void SaveExtensionBlock(uint8_t*, int32_t) {}
  virtual void LoadExtensionBlock(const uint8_t*, int32_t) {}
  virtual int32_t GetVersion() { return version_; }
  virtual void SetVersion(int32_t high, int32_t middle, int32_t low);
  virtual void LoadCGLists(int32_t count);
  virtual int32_t GetMusicCount() { return musicCount_; }
  // Token 2n and 2n + 1 of spt\bgmlist.xtx (null outside the list).
  virtual const char* GetMusicFileName(int32_t n);
  virtual const char* GetMusicTitle(int32_t n);
  virtual int PlaySystemSoundFile(const char* name);
  virtual void ApplyVolumeSetting(int32_t setting);
  virtual host::Window* GetWindow() { return window_; }
  virtual void RefreshMonitor();
  virtual void PrintMonitorPanel();
  virtual void OnScriptYield() {}
  virtual int IsVoiceCut(const char* voiceFileName);
  virtual void StoreFunctionArguments(int32_t count, const int32_t* values);
  virtual void BltToScreen();
  virtual void Flip();
  virtual int32_t IsVoiceWaiting() { return frame_.voiceWaitActive; }
  virtual const char* GetSaveHeaderName() { return config_.saveHeaderName.c_str(); }
  virtual void RestoreFirstWorkPicture() {}
  virtual void DrawTransition(int32_t step, int32_t total, int32_t pattern);
  virtual int32_t GetFrameTime() { return frame_.frameTime; }
  virtual int32_t GetDefaultFrameTime() { return frame_.defaultFrameTime; }
  virtual void GetMiniCGSize(int32_t* width, int32_t* height);
  virtual void ResetFrameTime() { SetFrameTime(GetDefaultFrameTime()); }
  virtual int32_t ParseCGName(int32_t kind, int32_t list, int32_t index);
  virtual CDataFile* GetSaveHeaderSettings() { return dataFile_.get(); }
  virtual int RunCustomFrame(int32_t) { return 0; }
  virtual void HookFrameStart(int32_t) {}
  virtual void HookBeforeCalc() {}
  virtual void HookAfterCalc() {}
  virtual void HookBeforeOverlayCalc() {}
  virtual void HookAfterOverlayCalc() {}
  virtual void HookBeforePrint() {}
  virtual void HookAfterPrint() {}
  virtual void HookBeforeOverlayPrint() {}
  virtual void HookAfterOverlayPrint() {}
  virtual void HookBeforeBlt() {}
  virtual void HookAfterBlt() {}
  virtual void HookAfterFlip() {}
  virtual void HookBeforeModeChange() {}
  virtual void HookAfterModeChange() {}
  virtual void HookFrameEnd() {}
  virtual void SetFrameTime(int32_t ms);
  virtual void HookModeEnd(int32_t) {}
  virtual const char* GetSaveComment() { return nullptr; }
  virtual int32_t IsUseExtClass() { return config_.useExtClass; }
  virtual int32_t IsWaitWindowHidden() { return waitWindowHidden_; }
  virtual void SetWaitWindowHidden(int32_t flag) { waitWindowHidden_ = flag; }
  virtual CTextTable* GetCharaNameTable() { return tables_.charaName.get(); }
  virtual void SetBackScriptFlag(int32_t flag) { backScriptFlag_ = flag; }
  virtual int32_t GetBackScriptFlag() { return backScriptFlag_; }
  virtual void ResetBackScript();
  virtual CTextTable* GetProjectTable() { return tables_.project.get(); }
  virtual int LoadBackScript(const char* name);
  virtual int RunBackScript(int32_t loop);
  virtual void PrintBackScript();
  virtual void PlayPianoNote(int32_t n);
  virtual void PrintBossScreen();
  virtual void HookBossScreenShown() {}
  virtual int32_t RunScript(int32_t start);
  virtual void TakeSavePoint();
  virtual void RestoreSavePoint();
  virtual int32_t CheckShortcutKeys(int32_t mode);
  // A volume offset of -9999 takes the music volume setting as it is.
  virtual int PlayMusicFile(const char* name, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut);
  virtual int PlayMusic(int32_t n, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut);
  // Fade-out -1: the player's default. No music is playing or to restore afterwards.
  virtual void StopMusic(int32_t fadeOut);
  virtual int CaptureExitPicture();
  virtual CMusicPlayer* GetMusicPlayer();
  virtual int32_t CalcOptionButton() { return -1; }
  virtual int32_t CalcSceneButton() { return -1; }
  virtual void ResetOptionButton() {}
  virtual void ResetSceneButton() {}
  virtual void RequestOptionButtonPrint() { frame_.optionButtonPrintRequest = 1; }
  virtual void RequestSceneButtonPrint() { frame_.sceneButtonPrintRequest = 1; }
  virtual int PrintOptionButton();
  virtual int PrintSceneButton();
  virtual int CheckCodec();
  virtual int32_t PrepareSystemScreens(int32_t result, int32_t fromMode);
  virtual int32_t GetForcedMessageSpeed() { return forcedMessageSpeed_; }
  virtual int32_t GetMessageLock2() { return messageLock2_; }
  virtual int32_t GetMessageLock3() { return messageLock3_; }
  virtual int32_t GetMessageLock4() { return messageLock4_; }
  virtual void ResetGameState();
  virtual int CheckMiniGameArea(int32_t fromMode);
  virtual void HookArrowKey(int32_t) {}
  virtual int RegisterDefaultCommand(int32_t mode, const char* commandName);
  virtual void LoadBossSettings();
  virtual void CreateLoadMeter();
  virtual void CreateBackButtonSettings();
  virtual void CreateGameBackButton() {}
  virtual int IsDebugMode();

  // ---- Frame (common_game_frame.cpp) ----
  // One frame of the whole game; called by the main loop with the
  // milliseconds since the previous frame. Always 0.
  int RunFrame(int32_t elapsed);
  // The milliseconds of this frame (never negative), read by the screens.
  int32_t GetFrameElapsed() const { return frame_.frameElapsed; }
  int32_t GetLateness() const { return frame_.lateness; }
  int32_t GetFrameCounter() const { return frame_.frameCounter; }
  void DisableFrame() { frame_.disabled = 1; }
  // The script's auto mode, also system setting 6, which the message screen reads.
  void SetAutoMode(int32_t on);

  // ---- Modes (common_game_modes.cpp) ----
  int CreateModeClass(int32_t mode);
  // Stores a screen made outside the engine's factory (the product's own
  // modes 50-99); 0 when the number is outside 1..99 or the entry is filled.
  int SetModeClass(int32_t mode, CCommonGeneral* screen);
  CCommonGeneral* GetModeClass(int32_t mode) const;
  void SetNextMode(int32_t mode) { modes_.nextMode[modes_.level] = mode; }
  int32_t GetNextMode() const { return modes_.nextMode[modes_.level]; }
  int32_t GetCurrentMode() const { return modes_.currentMode[modes_.level]; }
  int32_t GetModeAtLevel(int32_t level) const;
  void SetCurrentMode(int32_t mode);
  int32_t GetLastGameMode() const { return modes_.lastGameMode; }
  void ChangeMode();
  void ExitModeClass(int32_t mode);
  int IsModeDisabled(int32_t mode) const;
  // Overlay entry n (0..31) of a mode: overlay mode << 8 | the flag bits.
  int32_t GetOverlayEntry(int32_t mode, int32_t n) const;
  void SetOverlayEntry(int32_t mode, int32_t n, int32_t entry);
  // The mode bound to a user command by RegisterDefaultCommand, or -1.
  int32_t FindDefaultCommandMode(int32_t commandNumber) const;

  // ---- Settings of the game section (common_game_settings.cpp) ----
  int GetGameInt(const char* key, int32_t* value) const;
  int GetGameString(const char* key, const char** value) const;
  void LoadGameSettings(const char* section, int32_t sizeHint);

  // ---- Plain state that the screens and tests read ----
  int32_t GetScreenWidth() const { return screenWidth_; }
  int32_t GetScreenHeight() const { return screenHeight_; }
  int32_t GetColorDepth() const { return colorDepth_; }
  CSystemFile* GetSystemFile() const { return systemFile_; }
  CDirectDrawDisplay* GetDisplay() const { return display_.get(); }
  // Where the switch between window and full screen gets its displays (null:
  // the platform's); not owned.
  void SetDisplayFactory(DisplayFactory* factory);
  // The window's client origin in window mode, as the last move left it.
  int32_t GetWindowX() const { return windowX_; }
  int32_t GetWindowY() const { return windowY_; }
  // The machine of a script level (0..2); null without scripts.
  CScriptMachine* GetScriptMachine(int32_t level) const;
  int32_t GetDefaultMusicFadeInTime() const { return config_.defaultMusicFadeInTime; }
  const char* GetErrorLogName() const { return errorLogName_.c_str(); }
  // The debug mode of the frame and the variable monitor's keys and drawing.
  // The debug mode of the frame, the variable monitor's keys and drawing, and
  // the picture loader's box for a missing picture.
  void SetDebugMode(int32_t flag);
  int32_t GetDebugMode() const { return debugMode_; }
  int32_t GetPlayingMusic() const { return currentMusic_; }
  // The screen buffer's full-update request (this frame and the next).
  void RequestFullScreenUpdate();
  // Copies the screen buffer into a screen-size picture.
  void CaptureScreenInto(CPicture* picture);
  // Captures into `picture` the screen as `print` draws over it, then puts
  // the screen's picture back as it was: a print made only to be captured
  // never shows, not even where the screen is the display's texture.
  void CaptureScreenPrintedBy(CPicture* picture, const std::function<void()>& print);
  // The screen = exit fade picture x (100 - percent)% + enter fade picture x percent%.
  void CrossFadeScreen(int32_t percent);
  // The thumbnail buffer holds at least the 132 x 100 pixels that the
  // thumbnail maker writes, whatever size miniCGReduce gives the thumbnail.
  uint32_t* GetMiniCGBuffer() { return miniCG_.data(); }
  size_t GetMiniCGBufferPixels() const { return miniCG_.size(); }

  // The values read from the game and dataFile sections at construction.
  struct Config {
    std::string saveHeaderName = "SAVEDATA";
    int32_t extSaveDataNumber = 0;
    std::vector<int32_t> extSaveDataSize;
    int32_t highVersion = 0, middleVersion = 0, lowVersion = 0;
    int32_t errorLogFlag = 0;
    int32_t useExtClass = 0;
    int32_t specialNumberForSaveSetFlag = 0;
    std::string specialNumberForSaveVarName;
    int32_t optionOffVarFlag = 0;
    std::string optionOffVarName;
    int32_t noScriptFlag = 0;
    int32_t noSceneListFlag = 0;
    int32_t backScriptSetCGOkFlag = 0;
    int32_t codecErrorRunMode = 1;
    int32_t modalCannotCloseFlag = 1;
    int32_t dwqPackLevel = 0;
    int32_t miniCGReduce = 6;
    int32_t pictureBufferInitSizeFlag = 0, pictureBufferInitLoadFlag = 0;
    int32_t floatingLayerFlashFlag = 0;
    int32_t maxSkipFrame = 2, skipAdjustFrame = 10;
    int32_t noWaitVSync = 0;
    int32_t fukaPrintFlag = 0;
    int32_t startMessageFlag = 1;
    std::string startMessage = "Initializing..";
    int32_t directXVolumeFlag = 1, directXVolume = 60;
    int32_t soundChannel = 2, samplingRate = 44100, samplingBit = 16, primaryFormatSetFlag = 0;
    int32_t sound3DFlag = 1;
    int32_t systemSoundLoadNumber = 4;
    int32_t defaultMusicFadeInTime = 0, defaultMusicFadeOutTime = 5;
    int32_t allMusicSetFlag = 1;
    int32_t movieVolumeNotUse = 0, soundVoiceVolumeNotUse = 1;
    int32_t mustSetVoiceFlag = 1, mustSetMusicFlag = 1, mustSetCGFlag = 1, mustSetFilmFlag = 1,
            mustSetMessageFlag = 1;
    int32_t f9KeyExitOffFlag = 0, escKeyExitOffFlag = 1, f4Ok = 1, f5Ok = 1;
    int32_t shortCutSystemMenuSound = 1, shortCutSaveSound = 1, shortCutLoadSound = 1,
            shortCutConfigSound = 1;
    int32_t gameMouseCreateFlag = 1, messageCursorCreateFlag = 1, optionButtonCreateFlag = 1,
            sceneButtonCreateFlag = 1, sceneButtonMode = 2;
    int32_t noMessageWindowFlag = 0;
    int32_t createBackButtonFlag = 0;
    int32_t bossComingType = 0, bossComingColorR = 0, bossComingColorG = 0, bossComingColorB = 0;
    std::string bossComingFileName = "bosscome";
    std::string defaultFont;
    int32_t userFontNumber = 0;
    std::vector<std::string> userFontFileNames;
    int32_t santenUseFlag = 1, dashUseFlag = 1;
  };
  const Config& GetConfig() const { return config_; }

  // The built-in user-function numbers ("adjustdate", "setscene",
  // "savesystemfile", "layer", "stopf5"), -1 when absent.
  const std::array<int32_t, 5>& GetBuiltinFunctionNumbers() const { return builtinFunctions_; }

  // ---- Message window, cursor and game mouse (common_game_screen_parts.cpp) ----
  // The parts live in a later module: the product makes them and reaches
  // them through the protected hooks below, which do nothing without them.
  int HitTestMessageWindow(int32_t x, int32_t y);
  // The player's window look, kept in the system file.
  void SetMessageWindowConfigNumber(int32_t look);
  int32_t GetMessageWindowConfigNumber() const;
  int32_t GetMessageWindowConfigCount();

  // ---- The message screen (common_game_messages.cpp) ----
  // Mode 10's screen, null when it was not created.
  CMessageScreen* GetMessageScreen() const;
  CHistoryScreen* GetHistoryScreen() const;
  CChoiceScreen* GetChoiceScreen() const;

  // ---- Script commands (common_game_commands.cpp) ----
  static constexpr int32_t kVariableCount = 1000;
  static constexpr int32_t kMaxChoices = 64;
  // The character whose names in spt\charaname.xtx start with the voice
  // file name's first two characters (ASCII case ignored), or -1.
  int32_t FindCharacter(const char* voiceFileName) const;
  // Field n of the local time: year, month, day, hour, minute, second,
  // weekday (0 = Sunday), millisecond.
  int32_t GetSystemTimeValue(int32_t n) const;
  void SetMessageReadIfWanted(int32_t message, int32_t script);
  void ApplyPendingWindowFlag();
  // The script's window look, given to the message window as well.
  void SetScriptWindowNumber(int32_t n);
  void AddDebugLine(const char* text);
  // The title line of the debug mode, shown over the next presentation:
  // "<script name>【<debug title 1>】<debug title 2>".
  void PrintDebugTitle();
  // The start message over the window before the first frame (startMessageFlag).
  void PrintStartMessage();
  const CDebugText* GetDebugText() const { return debugText_.get(); }
  // The four libraries' build stamps as debug lines (common_game_version_lines.cpp).
  void PrintVersionLines();
  void SetLayerVisibility(uint32_t hiddenBits);
  uint32_t GetLayerVisibility() const { return script_.layerHidden; }
  int32_t IsMessageWindowShown() const { return script_.messageWindowShown; }
  int32_t GetPendingWindowFlag() const { return script_.pendingWindowFlag; }
  int32_t GetScriptWindowNumber() const { return script_.windowNumber; }
  int32_t GetConfigMask() const { return script_.configMask; }
  int32_t GetCurrentMessage() const { return script_.currentMessage; }
  const char* GetDebugTitle(int32_t n) const { return script_.debugTitles[n & 1].data(); }
  int32_t GetAutoMode() const { return autoMode_; }
  int32_t GetChoiceKey() const { return script_.choiceKey; }
  int32_t GetChoiceCount() const { return script_.choiceCount; }
  int32_t GetPromptCount() const { return script_.promptCount; }
  const char* GetVoiceFileName() const { return script_.voiceFileName; }
  int32_t GetMusicToRestore() const { return script_.musicToRestore; }
  int32_t GetPlainValue(int32_t n) const { return n == 0 ? startValueA_ : startValueB_; }

  // ---- Sound channels (common_game_sound.cpp) ----
  // What a saved game keeps of the sound: the GAMESTATUS record stores the
  // 8 sound-effect records, the 8 voice records (channels 0-3 used) and the 8
  // voice file names, whole and in this order, and the music to restore with
  // its loop count. A load writes them back, then calls RestartLoopingSounds
  // and PlayMusic (or StopMusic for -1) with the music to restore.
  static constexpr int32_t kSoundEffectChannels = 8;
  static constexpr int32_t kVoiceRecords = 8;
  static constexpr int32_t kVoiceChannels = 4;
  static constexpr int32_t kVoiceNameBytes = 64;
  // The 16 words of a channel record.
  enum SoundRecordWord {
    kRecordLoop = 0,     // 1: plays looped (restarted after a load)
    kRecordNumber = 1,   // selist entry of a sound effect, the command's number of a voice
    kRecordVolume = 2,   // volume offset added to the volume setting
    kRecordX = 3,        // position x, y, z in script units (-128..127)
    kRecordY = 4,
    kRecordZ = 5,
    kRecordMotionMode = 6,
    kRecordMotionX = 7,  // motion vector (-128..127 each)
    kRecordMotionY = 8,
    kRecordMotionZ = 9,
    kRecordMotionValue = 10,
    kRecordFields = 11,  // the words in use; 11-15 stay 0
    kRecordWords = 16,
  };
  // The script's words are kept to this range in a record (and a stored
  // record outside it is damaged), so that sums with the settings stay int.
  static constexpr int32_t kChannelWordLimit = 1 << 24;
  using SoundChannelRecord = std::array<int32_t, kRecordWords>;
  struct SoundChannels {
    std::array<SoundChannelRecord, kSoundEffectChannels> effects{};
    std::array<SoundChannelRecord, kVoiceRecords> voices{};
    // At most 62 bytes of name and two zero bytes each.
    std::array<std::array<char, kVoiceNameBytes>, kVoiceRecords> voiceNames{};
  };
  SoundChannels& GetSoundChannels() { return soundChannels_; }
  const SoundChannels& GetSoundChannels() const { return soundChannels_; }
  int32_t GetMusicLoopsToRestore() const { return script_.musicLoopsToRestore; }
  void SetMusicToRestore(int32_t music, int32_t loops) {
    script_.musicToRestore = music;
    script_.musicLoopsToRestore = loops;
  }
  // The first n whose music file name is name (ASCII case ignored), or -1.
  int32_t FindMusicNumber(const char* name);
  int IsMusicHeard(int32_t n);
  // Stops the 8 sound-effect and the 4 voice buffers.
  void StopVoicesAndSounds();
  // Plays again every channel whose record has its loop flag (after a load);
  // with onlyStopped, those that do not play now (the message screen, after
  // a screen that stopped them).
  void RestartLoopingSounds(bool onlyStopped = false);

  // ---- Script driver (common_game_script.cpp) ----
  static constexpr int32_t kScriptLevels = 3;
  // The machine of the current level; null with noScriptFlag.
  CScriptMachine* GetCurrentMachine() const { return GetScriptMachine(scriptLevel_); }
  int32_t GetScriptLevel() const { return scriptLevel_; }
  int32_t GetScriptNumber(int32_t level) const;
  int32_t GetSkipFlag() const { return skipFlag_; }
  // The skip-mode flag that the message screen reads every frame.
  void SetSkipFlag(int32_t flag) { skipFlag_ = flag; }
  int32_t GetFastSkip() const { return script_.fastSkip; }
  // F4's skip, which stops at the first unread message.
  int32_t GetSkipUnreadOnly() const { return script_.skipUnreadOnly; }
  int32_t GetScriptRunFlag() const { return scriptRunFlag_; }
  // The scene part the replay runs (common_game_scene_replay.cpp).
  int32_t GetReplayBlock() const { return script_.replayBlock; }
  // F4 (unread only) and F5 (all) from the message screen.
  void StartSkip(int32_t unreadOnly);
  int32_t SetFrameSkipLimit(int32_t n);

  // ---- Saved games (common_game_save_records.cpp) ----
  // 1 when every value of the records that the restore uses as a count, an
  // index or a file name is one this game can take; the load restores
  // nothing otherwise.
  int CheckLoadRecords(const saverec::RecordSet& records) const;
  // The same for the game status record alone (a node slot file holds only
  // that one): its mode, script levels, counts, music, frame time, names and
  // sound and voice channels.
  int CheckGameStatusRecord(const uint8_t* record) const;
  // The data version of the file loaded last (its INFO), 0 before any.
  int32_t GetLoadedVersion() const { return loadedVersion_; }
  int32_t GetSpecialNumber() const { return specialNumber_; }
  int32_t GetSelectedHeroine() const { return selectedHeroine_; }
  void SetSelectedHeroine(int32_t value) { selectedHeroine_ = value; }

  // ---- Effect layers (common_game_layers.cpp) ----
  // The effect front object, made with the screen buffer; null only while
  // the game is torn down.
  CEffectFacade* GetEffectFacade() const { return effects_.get(); }
  // Layer n's picture (n held to 0..15); null without the front object.
  CPicture* GetBufferPicture(int32_t layer);
  // The screen into the effect library's snapshot, and the snapshot back.
  void SnapshotScreen();
  void RestoreScreenSnapshot();
  // Asks for RestoreSavePoint at the end of this frame (a system screen closes).
  void RequestSavePointRestore() { frame_.restoreSavePointRequest = 1; }

  // ---- Window and input (common_game_window.cpp, common_game_input.cpp) ----
  int32_t IsShiftHeld() const { return input_.shiftHeld; }
  int32_t IsCtrlHeld() const { return input_.ctrlHeld; }
  CKeyboardState* GetKeyboardState() const { return keyboardState_.get(); }
  // The system mouse that the poll and the mouse state ask (not owned; null:
  // none, the messages alone count). A game with a window asks the host's.
  void SetMouseSystemQuery(const host::MouseSystemQuery* query);
  // seen x 100 / total, but 0 and 100 only for none and all.
  static int32_t Percent(int64_t seen, int64_t total);

  // ---- Services for screens (common_game_scenes.cpp, common_game_services.cpp) ----
  // The minigame area clicked last (CheckMiniGameArea), -1 before any.
  int32_t GetMiniGameArea() const { return miniGameArea_; }
  int32_t IsMiniGameHover() const { return frame_.miniGameHover; }
  // The codec answer that CheckCodec gives from now on (-1: ask again).
  void SetCodecCheckResult(int32_t value) { codecResult_ = value; }
  // Work of this frame that may take long but changes nothing it shows: it
  // runs once, after the frame's picture is presented and before the mode
  // changes; a mode number it answers (not -1) is the frame's next mode.
  void RunAfterPresent(std::function<int32_t()> job) { afterPresent_ = std::move(job); }
  // The music room's state into the script variables listenbgmmode and listenbgmnumber.
  void SetListenMusicVariables(int32_t mode, int32_t number);
  // Entry n (from 1) of spt\movielist.xtx; null without the table or entry.
  const char* GetMovieName(int32_t n) const;
  // The run counter of the system file: read, counted once per run, cleared.
  int32_t GetPlayCount() const;
  void CountPlay();
  void ResetPlayCount();
  // The special number of a save: the value of specialNumberForSaveVarName's
  // variable when that is set up, otherwise the last value (30 at start).
  int32_t RefreshSpecialNumber();
  int32_t GetOptionOffVariableNumber() const { return optionOffVariable_; }

  int32_t GetWheelIgnoreCount() const { return frame_.wheelIgnoreCount; }
  void SetWheelIgnoreCount(int32_t n) { frame_.wheelIgnoreCount = n; }

  // ---- Back script, variable monitor, frame skip and load meter ----
  // (common_game_back_script.cpp, common_game_monitor.cpp, common_game_frame_skip.cpp)
  CBackScript* GetBackScript() const { return backScript_.get(); }
  CVariableMonitor* GetVariableMonitor() const { return monitor_.get(); }
  CFrameSkip& GetFrameSkip() { return frameSkip_; }
  // The load meter is a screen part that the product makes; the game owns it.
  void SetLoadMeter(std::unique_ptr<CFrameMeter> meter);
  CFrameMeter* GetLoadMeter() const { return loadMeter_.get(); }

 protected:
  // The script tables of spt\ and kel\ (null when not read).
  struct Tables {
    CConfigFile settings;  // the game section
    std::unique_ptr<CTextTable> var, project, bgmList, systemSe, seList, charaName, function, command,
        movieList;
    std::vector<std::unique_ptr<CTextTable>> cgLists;
  };

  // Frame state (common_game_frame.cpp).
  struct FrameState {
    int32_t disabled = 0;
    int32_t totalTime = 0;
    int32_t frameElapsed = 0;
    int32_t lateness = 0;
    int32_t lateTime = 0;
    int32_t warmUp = 0;
    int32_t frameCounter = 0;
    int32_t frameTime = 50;
    int32_t defaultFrameTime = 50;
    int32_t voiceWaitActive = 0;
    int32_t voiceWaitCountdown = 7000;
    struct Rect {
      int32_t x, y, w, h;
    };
    std::vector<Rect> pendingRects;
    int32_t optionButtonPrintRequest = 0, sceneButtonPrintRequest = 0;
    int32_t messageCursorRequest = 0, messageCursorX = 0, messageCursorY = 0, messageCursorKind = 0;
    int32_t miniGameHover = 0;
    int32_t restoreSavePointRequest = 0;
    int32_t wheelMoved = 0, wheelIgnoreCount = 0;
  };
  static constexpr int kMaxPendingRects = 100;

  // The mode machine (common_game_modes.cpp).
  struct ModeState {
    std::array<std::unique_ptr<CCommonGeneral>, kModeCount> classes;
    std::array<int32_t, kModeCount> disabled{};
    std::array<std::array<int32_t, kOverlayCount>, kModeCount> overlays{};
    int32_t level = 0;
    std::array<int32_t, kModeLevels> nextMode{};
    std::array<int32_t, kModeLevels> stacked{};
    std::array<int32_t, kModeLevels> currentMode{};
    int32_t lastGameMode = 10;
    struct DefaultCommand {
      int32_t number, mode;
    };
    std::vector<DefaultCommand> defaultCommands;
  };
  static constexpr int kMaxDefaultCommands = 50;

  // Hooks to the parts the product makes (see the section above).
  virtual void PrintMessageWindowPart(int32_t, int32_t, const Point*) {}
  virtual int HitTestMessageWindowPart(int32_t, int32_t, int32_t) { return 0; }
  virtual void SetMessageWindowPartLooks(int32_t, int32_t) {}
  virtual int32_t GetMessageWindowPartConfigCount() { return 1; }
  // Animates the cursor by one frame and draws it in that kind (0-3).
  virtual void PrintMessageCursorPart(int32_t) {}
  virtual void SetMessageCursorTextEnd(int32_t, int32_t) {}
  // Animates the mouse by one frame (and one step more when asked) and draws it.
  virtual void PrintGameMousePart(int32_t, int32_t, int32_t) {}

  void LoadScriptTables();
  // The display and its converter layout (common_game_screen_mode.cpp).
  void CreateDisplay();
  void AttachNewDisplay();
  // The configuration screen, when it is the current one, shows the new screen mode.
  void RefreshConfigScreenMode();
  bool IsFullUpdateFrame() const;
  // The screen in the display's texture (common_game_frame.cpp): moved in
  // by a full frame where the display can hold it, so that the game draws
  // what the window shows while its frames are full; overlays that leave
  // the screen once presented keep it out, so that the texture keeps them
  // as shown.
  void HoldScreenInDisplay();
  bool UnprintsAfterFlip() const { return debugMode_ || monitorOn_; }
  void ApplyMiniCGReduce();

  // The script driver: runs the current script machine while the run flag is set.
  void RunScriptDriver();
  // A script that cannot be loaded or stops on a bad record: a box naming the
  // script and the machine's newest error, once for each such failure.
  void ReportScriptError(const CScriptMachine* machine);
  void RunOverlayCalc();
  void RunOverlayPrint();
  void PrintStackedScreens();

  CTextTable* CommandTable() const { return tables_.command.get(); }
  CTextTable* BgmListTable() const { return tables_.bgmList.get(); }

  // Given by the shell.
  host::Window* window_ = nullptr;
  CSystemFile* systemFile_ = nullptr;
  int32_t screenWidth_ = 800, screenHeight_ = 600, colorDepth_ = 32;
  int32_t desktopWidth_ = 0, desktopHeight_ = 0;
  int32_t windowX_ = 0, windowY_ = 0;
  DisplayFactory platformDisplays_;
  DisplayFactory* displayFactory_ = &platformDisplays_;

  Config config_;
  Tables tables_;
  FrameState frame_;
  ModeState modes_;

  std::string errorLogName_ = "_";
  int32_t version_ = 0;
  int32_t loadedVersion_ = 0;
  int32_t specialNumber_ = 30;
  int32_t selectedHeroine_ = 0;
  // The dataFile section: the save slots' display settings and the save keys.
  std::unique_ptr<CDataFile> dataFile_;
  int32_t miniCGWidth_ = 132, miniCGHeight_ = 100;
  std::vector<uint32_t> miniCG_;
  // Screen size, cleared; its pages are touched first by the screen that copies into it.
  host::AlignedBuffer screenCopy_;
  int32_t cgListCount_ = 0;
  std::vector<int32_t> cgCounts_;
  int32_t sceneCharaCount_ = 0;
  int32_t musicCount_ = 0;
  std::array<int32_t, 5> builtinFunctions_{-1, -1, -1, -1, -1};
  std::unique_ptr<CScreenBuffer> screenBuffer_;
  // The screens' shared work pictures (GetPoolPicture).
  std::unique_ptr<CPicturePool> picturePool_;
  std::array<int32_t, 1000> variables_{};
  std::vector<int32_t> functionArguments_;

  std::unique_ptr<CDirectDrawDisplay> display_;
  std::unique_ptr<CPixelConverter> converter_;
  // Made with the sound objects; its pictures go to whatever display_ is then.
  std::unique_ptr<CMoviePlayer> moviePlayer_;
  // The boss screen's picture (bossComingType 2 only; common_game_boss_screen.cpp).
  std::unique_ptr<CPicture> bossPicture_;
  std::unique_ptr<CPicture> sparePictures_[2];
  std::unique_ptr<CPicture> exitFadePicture_, enterFadePicture_;
  std::unique_ptr<CSceneTable> sceneTable_;
  // The script machines of levels 0, 1 and 2; none with noScriptFlag.
  std::array<std::unique_ptr<CScriptMachine>, 3> machines_;
  int32_t scriptLevel_ = 0;
  std::string reportedScriptError_;  // the text of the last script-error box
  std::unique_ptr<CVariableNameTable> variableNames_;
  std::unique_ptr<CSceneVoiceTable> sceneVoices_;

  // The one font renderer and the game's text writer (common_game_fonts.cpp).
  std::unique_ptr<CFontRenderer> fontRenderer_;
  std::unique_ptr<CTextWriter> textWriter_;
  void CreateFonts();

  // The input of the frame (common_game_input.cpp).
  std::unique_ptr<host::MouseSystemQuery> systemMouse_;
  const host::MouseSystemQuery* mouseQuery_ = nullptr;
  std::unique_ptr<CMouseState> mouseState_;
  std::unique_ptr<CKeyboardState> keyboardState_;
  std::unique_ptr<CInputState> inputState_;
  void CreateInputStates();

  // Plain state of the script, sound and screen services.
  int32_t currentCGList_ = 0, currentCG_ = 0, currentSceneChara_ = 0, currentScene_ = 0;
  int32_t skipFlag_ = 0, controlSkip_ = 0, scriptRunFlag_ = 0, sceneReplayMode_ = 0;
  int32_t voiceSuppress_ = 0, waitWindowHidden_ = 0, backScriptFlag_ = 0;
  int32_t saveSourceMode_ = 0, storedTransitionPattern_ = 0, storedTransitionLength_ = 0;
  int32_t messageVoiced_ = 0, voiceLength_ = 0;
  int32_t startValueA_ = 0, startValueB_ = 0;
  int32_t forcedMessageSpeed_ = 0, messageLock2_ = 0, messageLock3_ = 0, messageLock4_ = 0;
  int32_t bossScreenOn_ = 0, debugMode_ = 0, autoMode_ = 0;
  int32_t currentMusic_ = -1, savedMusic_ = -1;
  SoundChannels soundChannels_;
  int32_t monitorOn_ = 0;
  int32_t miniGameArea_ = -1, codecResult_ = -1;
  std::function<int32_t()> afterPresent_;  // RunAfterPresent's job, until the frame's present
  int32_t playCounted_ = 0;
  int32_t specialNumberVariable_ = -1, optionOffVariable_ = -1;
  // The current CG moved to the next seen one of its list, up or down
  // (common_game_cg_names.cpp).
  int32_t StepToSeenCG(int32_t direction);

  // The script machines and the state of the script commands.
  struct ScriptState {
    std::array<int32_t, 3> scriptNumbers{};
    int32_t fastSkip = 0, skipUnreadOnly = 0, skipAll = 0;
    int32_t messageWindowShown = 0, pendingWindowFlag = -1, windowNumber = 0, currentMessage = 0;
    int32_t configMask = 0;
    std::array<std::array<char, 64>, 2> debugTitles{};
    int32_t choiceKey = 0, choiceCount = 0, promptCount = 0;
    uint32_t layerHidden = 0;
    const char* voiceFileName = nullptr;
    int32_t musicToRestore = -1, musicLoopsToRestore = 0;
    int32_t lineCount = 0;  // the message page's line count of a loaded game
    int32_t replayBlock = 0;
    // The variable numbers of the special variables, -1 for a name spt\var.fxf lacks.
    std::array<int32_t, 40> specials = MakeNoVariables();
  };
  static constexpr std::array<int32_t, 40> MakeNoVariables() {
    std::array<int32_t, 40> a{};
    a.fill(-1);
    return a;
  }
  ScriptState script_;
  void FindSpecialVariables();
  // Variable date := 101 and year := 2000 (nothing for a missing name).
  void SetCalendarStart();
  int32_t RandomValue();
  void ShowMessage(int32_t kind, int32_t id, const char* text);
  void ChoiceList(int32_t count, const int32_t* data);
  // The count-up wait of a script: the screen as it stands becomes the
  // transition's source, and the message screen counts the frames.
  void StartCountUpWait(int32_t first, int32_t target);
  void MusicCommand(int32_t count, const int32_t* data);
  void CallOrJumpScript(int32_t code, const char* name);
  void MessageState(int32_t count, const int32_t* data);
  void MessageWindowMode(int32_t count, const int32_t* data);
  void ClearPlayVariables();
  // Variables 200-299 and the default hero names into the system file.
  void StoreSystemVariables();

  // The sound objects (common_game_sound.cpp): the device and the mixer
  // line, two system-sound buffers used in turn, the voice and sound-effect
  // buffers, the shared loader and the preloaded system sounds.
  struct SoundObjects {
    std::unique_ptr<CDirectSoundDevice> device;
    std::unique_ptr<CMixer> mixer;
    std::array<std::unique_ptr<CStaticSoundBuffer>, 2> systemBuffers;
    int32_t systemToggle = 0;
    std::array<std::unique_ptr<CStaticSoundBuffer>, kVoiceChannels> voiceBuffers;
    std::array<std::unique_ptr<CStaticSoundBuffer>, kSoundEffectChannels> effectBuffers;
    std::unique_ptr<CWaveBuffer> loader;
    std::vector<std::unique_ptr<CWaveBuffer>> systemSounds;
    std::unique_ptr<CMusicPlayer> music;
    int32_t lastWaveVolume = 101;  // none applied yet
  };
  SoundObjects sound_;
  void CreateSoundObjects();
  // The teardown's two sound steps: the buffers and the loader, then the
  // preloaded sounds, the mixer line and the device.
  void ReleaseSoundBuffers();
  void ReleaseSoundDevice();
  void SoundEffectCommand(int32_t count, const int32_t* data);
  void VoiceCommand(int32_t count, const int32_t* data);
  static void StoreChannelRecord(SoundChannelRecord* record, int32_t number, int32_t count, const int32_t* data);
  // Plays a channel from its record: 0 when its sound cannot be loaded.
  int PlaySoundEffectChannel(int32_t channel);
  // Also gives the loaded voice's length in ms (length may be null).
  int PlayVoiceChannel(int32_t channel, int32_t* length);
  static int CreateFromLoader(CStaticSoundBuffer* buffer, const CWaveBuffer& wave);
  int PlaySoundFileOn(const char* name, int32_t onSwitch, int32_t volume);
  void ClearSoundLoopFlags();

  // The effect layers and the game's save point of them
  // (common_game_layers.cpp, common_game_save_point.cpp).
  std::unique_ptr<CEffectFacade> effects_;
  // The layer commands of SystemCommand: reset all, effect, reset one,
  // picture and rectangles.
  void LayerCommand(int32_t code, int32_t count, const void* data);
  // The layer pictures sized and loaded from pictureBufferSize%d and
  // pictureBufferFileName%d of the game section.
  void InitLayerPictures();
  static constexpr int32_t kLayerNameBytes = 256;
  static constexpr int32_t kSavedReturnEntries = 255;
  struct SavePoint {
    int32_t messageWindowShown = 0;
    std::array<std::array<char, kLayerNameBytes>, 16> layerNames{};
    int32_t scriptLevel = 0;
    std::array<int32_t, 3> scriptNumbers{}, pcs{}, callDepths{};
    std::array<std::array<int32_t, kSavedReturnEntries>, 3> returnStacks{};
  };
  SavePoint savePoint_;

  // What the window procedure notes beside the mouse and keyboard states; the
  // wheel delta waits there for the frame's poll.
  struct InputFields {
    int32_t shiftHeld = 0, ctrlHeld = 0;
    int32_t wheelDelta = 0;
  };
  InputFields input_;

  // Back script, variable monitor, frame skip and load meter.
  void CreateBackScriptAndMonitor();
  void ConfigureFrameSkip();
  // The waits of a running back script (from the script callbacks).
  void BackScriptCountDownWait(int32_t frames);
  void StartBackScriptCountUp();
  // The variable monitor's keys (Page Up/Down, Insert, arrows, keypad +).
  void MonitorKey(int key);
  std::unique_ptr<CBackScript> backScript_;
  std::unique_ptr<CVariableMonitor> monitor_;
  CFrameSkip frameSkip_;
  std::unique_ptr<CFrameMeter> loadMeter_;
  std::unique_ptr<CDebugText> debugText_;
};
