// The configuration screen (mode 12, section "Config"): on one or more pages,
// sliders for the message speed and five volumes with an on/off button
// beside each volume, the screen, skip and auto menus, an on/off button per
// voiced character, the product's extra radios and checks, and a sample of
// the message window whose design a click cycles. Every change goes at once
// to the system settings, which the system file keeps; sample sounds let the
// player hear a volume while setting it. The controls' look pictures share
// work pictures that are reloaded whenever their page is shown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/config_screen.h"
#include "text/text_table.h"

class CMenu;
class CPicture;
class CSlider;
class CStateButton;
class CTwoStateButton;

class CConfig : public CConfigScreen {
 public:
  // The volume rows: the message speed, then the five volumes.
  enum Row : int32_t { kSpeed = 0, kMusic, kSound, kVoice, kMovie, kSoundVoice, kRows };
  enum ModeMenu : int32_t { kScreenMenu = 0, kSkipMenu, kAutoMenu, kModeMenus };
  // What a sample sound is for.
  enum SampleKind : int32_t { kSoundSample = 0, kVoiceSample, kMessageSample, kMovieSample, kSoundVoiceSample };
  static constexpr int32_t kSpeedMax = 4;
  // The system file keeps this many extra radio and check settings.
  static constexpr int32_t kMaxExtraControls = 16;

  explicit CConfig(CCommonGame* game);
  ~CConfig() override;

  void BeforeInit() override;
  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  int32_t PrintForCapture() override { return Print(); }
  virtual void Release();

  int32_t GetVoiceButtonOfCharacter(int32_t character) override;
  void RefreshScreenModeButtons() override;

  // The slider position of a stored volume and the volume a slider position
  // stores, over the range volumeMin..volumeMax.
  static int32_t SliderOfVolume(int32_t volume, int32_t min, int32_t max);
  static int32_t VolumeOfSlider(int32_t position, int32_t min, int32_t max);
  // The voice sample (0..10) that a voice-volume slider position plays.
  static int32_t VoiceSampleOfSlider(int32_t position);

  int32_t GetPage() const { return page_; }
  int32_t GetPageCount() const { return pageMax_; }
  int32_t GetPageMode() const { return pageMode_; }
  int32_t GetVoiceButtonCount() const { return int32_t(voices_.size()); }
  CTwoStateButton* GetVoiceButton(int32_t i) const;
  CSlider* GetSlider(int32_t row) const;
  CTwoStateButton* GetRowButton(int32_t row) const;
  CMenu* GetModeMenu(int32_t menu) const;
  CMenu* GetRadio(int32_t i) const;
  CTwoStateButton* GetCheck(int32_t i) const;
  CMenu* GetTabMenu() const { return tab_.get(); }
  // The file name of a sample entry, or null.
  const char* GetSampleName(int32_t kind, int32_t index) const;

 private:
  struct VolumeRow {
    int32_t exists = 1, page = 1;
    int32_t x = 0, y = 0, width = 338, height = 19;
    std::string barName = "ta_opt_bar";
    int32_t masked = 1;
    std::unique_ptr<CSlider> slider;
    std::unique_ptr<CTwoStateButton> button;
    int32_t redraw = 0;
  };
  struct VoiceButton {
    std::unique_ptr<CTwoStateButton> button;
    std::vector<int32_t> characters;  // with the custom map
    int32_t nameVariable = -1;
    int32_t shown = 1;
  };
  struct RadioMenu {
    int32_t page = 1;
    std::unique_ptr<CMenu> menu;
  };
  struct CheckButton {
    int32_t page = 1;
    std::unique_ptr<CTwoStateButton> button;
  };

  void ReadPageSettings();
  void CreateVoiceButtons();
  void CreateVolumeRows();
  void CreateMenus();
  void CreatePageControls();
  void ReadSamples();
  // The next work picture of a page (null for a page that is never shown).
  CPicture* TakePicture(int32_t page);
  // The same work picture on every page.
  CPicture* TakePictureOfEveryPage();
  CPicture* WorkPicture(int32_t index) const;
  bool OnPage(int32_t page) const { return page == page_ + 1; }
  bool RowOn(int32_t row) const;

  void ReloadPagePictures();
  void ReloadVoiceButton(int32_t i);
  void ReloadButton(CStateButton* button);
  void ReloadMenu(CMenu* menu);
  void LoadPageBackground();
  void WritePageVariable();
  void ChangePage();

  // True when the frame ends here (*next: the calc's answer).
  bool CalcPageControls(int32_t* next);
  void CalcVoiceButtons(const CInputState* input);
  void CalcModeMenus(const CInputState* input);
  void CalcExtras(const CInputState* input);
  void CalcSliders(bool input);
  void CalcRowButtons(const CInputState* input);
  void CalcWindowSample(bool input);
  void PlaySample(int32_t kind, int32_t index, bool asVoice);
  int32_t Finish();

  // Settings.
  int32_t pageMax_ = 1, pageMode_ = 0;
  int32_t mustStartPage1_ = 0, pageNumberSet_ = 0, pageVariable_ = -1, changePageRestart_ = 0;
  std::vector<std::string> backgrounds_;
  std::array<int32_t, kModeMenus> menuPages_{1, 1, 1};
  int32_t voicePage_ = 1, voiceOn_ = 1, checkAppear_ = 0, customMap_ = 0, nameChange_ = 0;
  int32_t volumeMin_ = 80, volumeMax_ = 100;
  int32_t windowPage_ = 1, windowDeltaX_ = 0, windowDeltaY_ = 0;
  int32_t extSe_ = 0, messageIsVoice_ = 1;
  // Sample entry numbers: 11 voice, 5 message speed, then the sound, movie
  // and sound-voice samples; -1 none.
  std::array<int32_t, 11> voiceSamples_{};
  std::array<int32_t, kSpeedMax + 1> messageSamples_{};
  int32_t soundSample_ = -1, movieSample_ = -1, soundVoiceSample_ = -1;
  CTextTable sampleTable_;

  // Controls.
  std::vector<VoiceButton> voices_;
  std::array<VolumeRow, kRows> rows_;
  std::array<std::unique_ptr<CMenu>, kModeMenus> menus_;
  std::vector<RadioMenu> radios_;
  std::vector<CheckButton> checks_;
  std::unique_ptr<CMenu> tab_;
  std::vector<int32_t> pageSlots_;

  // State.
  int32_t page_ = 0, nextPage_ = 0, pageChangePending_ = 0;
  int32_t held_ = -1;
};
