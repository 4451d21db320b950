// The base of every screen (mode class). It gives each screen the same life:
// entered by the mode machine, run once a frame through a calc and a print,
// faded in and out with a colour fade or a transition pattern, with optional
// enter and exit voices, its music started on entry, a back script that may
// draw its background, and back and page buttons built from its settings
// section "init\<section>.xtx". A screen implements Calc, Print and Init and
// reads its own keys through the base's look-ups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "text/config_file.h"

class CCommonGame;
class CPicture;
class CMouseState;
class CInputState;
class CBackButton;
class CUpDownButtons;
class CPageControl;
class CButtonSettings;
class CButton;

// What the frame calc is doing this frame.
constexpr int32_t kFadeNone = 0;
constexpr int32_t kFadeEntering = 1;
constexpr int32_t kFadeLeaving = 2;

// A fade type: 0 none, -1 colour fade, n >= 1 transition pattern n - 1.
constexpr int32_t kColorFade = -1;

class CCommonGeneral {
 public:
  explicit CCommonGeneral(CCommonGame* game);
  CCommonGeneral(const CCommonGeneral&) = delete;
  CCommonGeneral& operator=(const CCommonGeneral&) = delete;

  // ---- The 36 virtual operations in slot order ----
  virtual ~CCommonGeneral();
  virtual void Enter();
  virtual void SetReturnMode(int32_t mode) { returnMode_ = mode; }
  virtual void Reset() {}
  virtual void CaptureExitScreen();
  virtual void SetCallParameters(int32_t, const int32_t*) {}
  virtual int32_t Calc() = 0;
  virtual int32_t Print() = 0;
  virtual void Init() = 0;
  virtual int32_t Exit() { return -1; }
  virtual void OnFinish() {}
  virtual void BeforeInit() {}
  virtual void AfterInit() {}
  virtual void BeforeCalc() {}
  virtual void AfterCalc() {}
  virtual void BeforePrint() {}
  virtual void AfterPrint() {}
  virtual void StartModeMusic();
  virtual int32_t PrintEnterFade();
  virtual int32_t PrintExitFade();
  virtual void BeforeCaptureExitScreen() {}
  virtual void CaptureEnterScreen();
  virtual int32_t PrintForCapture();
  virtual void ReadMustAllPrintFlag();
  virtual int32_t EndMode(int32_t nextMode);
  virtual void CreateBackButton();
  virtual void CreateUpDownButtons();
  virtual void CreateButtonHandler();
  virtual void FillExitScreen();
  virtual void PlaceBackButton();
  virtual void PlayButtonSound(const CButtonSettings* settings, int32_t result);
  virtual int32_t DecodeButtonResult(int32_t result);
  virtual int32_t DecodeButtonResult2(int32_t result) { return DecodeButtonResult(result); }
  virtual int32_t DecodeButtonResult3(int32_t result) { return DecodeButtonResult(result); }
  virtual int IsMiniGameAreaHit();
  virtual void RequestFinish() { finishFlag_ = 1; }

  // ---- Settings of the screen's section ----
  void LoadSettings(const char* section, int32_t sizeHint);
  // Every number of the section is held to ±kSettingHold (a time of four and
  // a half hours in milliseconds; sums of a few stay inside int). A place, a
  // size, a step, a count or a colour is held tighter by GetSettingLayout, to
  // ±kLayoutHold, so that the product of two of them and a few sums of such
  // products stay inside int as well.
  static constexpr int32_t kSettingHold = 1 << 24;
  static constexpr int32_t kLayoutHold = 1 << 14;
  int GetSettingInt(int32_t* value, const char* key) const;
  int GetSettingLayout(int32_t* value, const char* key) const;
  int GetSettingString(const char** value, const char* key) const;
  // A key naming a mode by name (compared without case) or number; 0 when
  // the value is empty, missing or not above 0.
  int GetSettingMode(const char* key, int32_t* mode) const;
  void LoadEnterExitVoiceSettings();
  void LoadDialogVoiceSettings();
  void LoadFadeSettings();
  void LoadMusicSettings();
  void LoadBackScriptSettings();

  void PlaceUpDownButtons();
  // What a paged screen sets up once its own parts stand: the back and page
  // buttons built, handled and placed, and its music, fade and enter/exit
  // voice settings read.
  void SetUpPagedScreenControls();
  void PrintBackground();
  // Unless a back script draws the background: "sys\<background file name>"
  // into the background picture.
  void LoadBackgroundPicture();
  void ReloadUpDownButtonPictures();
  void ReloadBackButtonPicture();
  static void FillPicture(CPicture* picture, int32_t r, int32_t g, int32_t b);
  int CheckMouseButton(int32_t n) const;

  // ---- Frame wrappers, called by the game's frame ----
  int32_t FrameCalc();
  int32_t FramePrint();
  int32_t OverlayCalc(int32_t force);
  int32_t OverlayPrint(int32_t force);
  void FinishAtFrameEnd();

  // ---- State the game and the tests read ----
  int32_t GetReturnMode() const { return returnMode_; }
  int32_t GetOwnMode() const { return ownMode_; }
  int32_t GetFadeState() const { return fadeState_; }
  int32_t GetEnterFadeCounter() const { return enterFadeCounter_; }
  int32_t GetExitFadeCounter() const { return exitFadeCounter_; }
  int32_t GetFinishFlag() const { return finishFlag_; }
  int32_t GetExitNextMode() const { return exitNextMode_; }
  int32_t GetResumeFlag() const { return resumeFlag_; }
  int32_t GetBackScriptFlag() const { return backScript_.flag; }
  // The colour-fade weight of the new screen in this frame, 0..100.
  int32_t EnterFadePercent() const;
  int32_t ExitFadePercent() const;
  // The transition step and total of this frame for a pattern fade.
  void EnterTransitionStep(int32_t* step, int32_t* total) const;
  void ExitTransitionStep(int32_t* step, int32_t* total) const;

  // The settings read by the readers above.
  struct FadeSettings {
    int32_t enterType = 0, exitType = 0, specialExitType = 0;
    int32_t enterTime = 10, exitTime = 10, specialExitTime = 10;
    int32_t enterClickSkip = 1, exitClickSkip = 1, specialExitClickSkip = 1;
    int32_t enterColor[3] = {0, 0, 0}, exitColor[3] = {0, 0, 0}, specialExitColor[3] = {0, 0, 0};
    int32_t specialExitMode = -2;
    int32_t createExitScreen = 1, createExitScreenSpecial = 0;
    int32_t fillExitScreen = 0, fillExitScreenSpecial = 0;
  };
  struct VoiceSettings {
    int32_t enterExitFlag = 0;
    std::string enterName, exitName;
    int32_t enterWait = 20, exitWait = 20;
    int32_t dialogFlag = 0;
    std::string dialogName, yesName, noName;
    int32_t dialogWait = 20;
  };
  struct MusicSettings {
    int32_t number = -1, restart = 0, loop = 0, volume = 0, fadeIn = -1;
  };
  struct BackScriptSettings {
    int32_t flag = 0;
    std::string name;
    int32_t ended = 0, loop = 1;
  };
  struct ButtonSettings {
    int32_t backType = 0, upDownType = 0;
    int32_t backX = 0, backY = 0, upX = 0, upY = 0, downX = 0, downY = 0;
    int32_t backBGNotUse = 0;
    std::string backFileName = "ta_backButton", upFileName = "ta_upButton", downFileName = "ta_downButton";
  };
  const FadeSettings& GetFadeSettings() const { return fade_; }
  const VoiceSettings& GetVoiceSettings() const { return voice_; }
  const MusicSettings& GetMusicSettings() const { return music_; }
  const BackScriptSettings& GetBackScriptSettings() const { return backScript_; }
  const ButtonSettings& GetButtonSettings() const { return buttons_; }
  int32_t GetMustAllPrintFlag() const { return mustAllPrint_; }
  // The controls in use (own or the game's), or null.
  CButton* GetBackButtonInUse() const;
  CUpDownButtons* GetUpDownButtonsInUse() const { return upDownButtons_; }
  CPageControl* GetButtonHandler() const { return buttonHandler_.get(); }

 protected:
  // Whether leaving now uses the special exit fade (toward its mode).
  bool SpecialExitApplies() const;
  int32_t ExitType() const { return SpecialExitApplies() ? fade_.specialExitType : fade_.exitType; }
  int32_t ExitTime() const { return SpecialExitApplies() ? fade_.specialExitTime : fade_.exitTime; }
  int32_t ExitClickSkip() const {
    return SpecialExitApplies() ? fade_.specialExitClickSkip : fade_.exitClickSkip;
  }
  const int32_t* ExitColor() const { return SpecialExitApplies() ? fade_.specialExitColor : fade_.exitColor; }
  bool MouseClicked() const;
  // A sound setting of the screens: value v plays system sound v - 1; 0 and
  // -1 play nothing.
  void PlaySoundSetting(int32_t value, int32_t volumeType = 0);

  CPicture* backgroundPicture_ = nullptr;
  CPicture* sparePicture_ = nullptr;
  CCommonGame* game_ = nullptr;
  CMouseState* mouseState_ = nullptr;
  CInputState* inputState_ = nullptr;
  CConfigFile settings_;
  int32_t returnMode_ = 0;
  int32_t ownMode_ = -1;
  CBackButton* backButton_ = nullptr;
  std::unique_ptr<CBackButton> ownBackButton_;
  CUpDownButtons* upDownButtons_ = nullptr;
  std::unique_ptr<CUpDownButtons> ownUpDownButtons_;
  std::unique_ptr<CPageControl> buttonHandler_;
  VoiceSettings voice_;
  int32_t enterVoiceCountdown_ = 0, exitVoiceCountdown_ = 0;
  FadeSettings fade_;
  int32_t enterFadeCounter_ = 0, exitFadeCounter_ = 0;
  int32_t fadeState_ = kFadeNone;
  CPicture* exitFadePicture_ = nullptr;
  CPicture* enterFadePicture_ = nullptr;
  ButtonSettings buttons_;
  MusicSettings music_;
  BackScriptSettings backScript_;
  int32_t resumeFlag_ = 0;
  std::string backgroundFileName_;
  int32_t mustAllPrint_ = 0;
  int32_t exitCaptured_ = 0;
  int32_t hasMiniGameAreas_ = 0;
  int32_t exitNextMode_ = -1;
  int32_t finishFlag_ = 0;
};
