/*
 * Runs the settings screen: it builds the controls from the settings table, shows them page by
 * page and passes a change straight to the game. Controls on different pages share work pictures,
 * so a page's files are loaded when it is entered, and a control's file again when its look
 * changes. Calc handles the page controls first and gives input to the rest only while held_ is
 * -1, that is, while no page or back click is in progress. A page change is noted in Calc and
 * carried out at the end of Print.
 */
#include "screens/config.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/debug_log.h"
#include "sysdata/system_file_layout.h"
#include "text/key_family.h"
#include "ui/back_button.h"
#include "ui/button_result.h"
#include "ui/menu.h"
#include "ui/mouse_state.h"
#include "ui/page_control.h"
#include "ui/picture_pool.h"
#include "ui/slider.h"
#include "ui/two_state_button.h"
#include "ui/up_down_buttons.h"

namespace {

// The order is that of the row numbers, because a row's index picks both its key prefix and its
// setting number.
constexpr const char* kRowNames[CConfig::kRows] = {"messageSpeed", "music", "sound", "voice", "movie", "soundvoice"};
constexpr const char* kMenuNames[CConfig::kModeMenus] = {"screen", "skip", "auto"};
// The settings each menu changes: full screen, skip unread, auto mode.
constexpr int32_t kMenuSettings[CConfig::kModeMenus] = {4, 2, 6};
// Row r from music on uses setting 100 + r - 1 for its volume and 200 + r - 1 for its switch:
// music has 100 and 200, soundvoice 104 and 204. The speed row stands outside this scheme with
// 105.
constexpr int32_t kSpeedSetting = 105, kFirstVolumeSetting = 100, kFirstOnSetting = 200;
constexpr int32_t kFirstRadioSetting = 300, kFirstCheckSetting = 400;
// The first work pictures are the effect layers' buffers; the pool's first
// three pictures belong to the back and page buttons.
constexpr int32_t kBufferPictures = 16, kFirstPoolPicture = 3;
// "コンフィグページ" (configuration page), the default page variable.
constexpr char kPageVariableName[] = "\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4F\x83\x79\x81\x5B\x83\x57";
constexpr int32_t kDebugHomeKey = 36;
// Positions and sizes from the settings are held so that their sums stay in range.
constexpr int32_t kPositionLimit = 1 << 20, kSizeLimit = 1 << 12;
constexpr int32_t kMaxRadioEntries = 64, kMaxCharactersPerButton = 256;

int32_t HoldPosition(int32_t v) { return std::clamp(v, -kPositionLimit, kPositionLimit); }
int32_t HoldSize(int32_t v) { return std::clamp(v, 0, kSizeLimit); }

// A key is cut at 127 characters, so a long name cannot write past the buffer.
std::string Key(const char* format, const char* name) {
  char key[128];
  std::snprintf(key, sizeof key, format, name);
  return key;
}

std::string Key(const char* format, int32_t n) {
  char key[128];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

std::string Key(const char* format, int32_t a, int32_t b) {
  char key[128];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}

}  // namespace

// Turns a stored volume into a slider position from 0 to 100. With limits 20 and 80 a volume of 50
// gives (50 - 20) * 100 / 60 = 50. Volumes outside the limits are pulled in first; equal limits
// divide by 1 and give 0.
int32_t CConfig::SliderOfVolume(int32_t volume, int32_t min, int32_t max) {
  const int64_t v = std::clamp<int64_t>(volume, std::min(min, max), max);
  const int64_t p = (v - min) * 100 / std::max<int64_t>(int64_t(max) - min, 1);
  return int32_t(std::clamp<int64_t>(p, 0, 100));
}

// The way back, also rounded down, so a round trip can lose one: with limits 0 and 80, volume 33
// gives position 41 and position 41 gives volume 32. Init sets the slider without writing the
// setting back, so opening the screen does not lower it.
int32_t CConfig::VolumeOfSlider(int32_t position, int32_t min, int32_t max) {
  const int64_t v = min + (int64_t(max) - min) * position / 100;
  return int32_t(std::clamp<int64_t>(v, 0, 100));
}

// The two ends have samples of their own, and 1 to 99 fall into nine steps of eleven: 1 to 11 give
// 1, 12 to 22 give 2, 89 to 99 give 9.
int32_t CConfig::VoiceSampleOfSlider(int32_t position) {
  if (position <= 0) return 0;
  if (position >= 100) return 10;
  return (position - 1) / 11 + 1;
}

// ---- Construction ----

CConfig::CConfig(CCommonGame* game) : CConfigScreen(game) {
  // The back script flag must be known before controls are made because it decides which pictures
  // WorkPicture hands out, and ReadPageSettings must come before them because it sizes the page
  // counters that TakePicture uses. The order of the Create calls settles which work picture a
  // control gets.
  ownMode_ = mode::kConfig;
  LoadSettings("Config", 256);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  ReadPageSettings();
  CreateVoiceButtons();
  CreateVolumeRows();
  CreateMenus();
  CreatePageControls();
  ReadSamples();
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

CConfig::~CConfig() { CConfig::Release(); }

// The rows keep their settings but lose their controls. Init uses the sliders and menus without a
// null test, so it cannot follow a Release.
void CConfig::Release() {
  voices_.clear();
  for (VolumeRow& row : rows_) {
    row.slider.reset();
    row.button.reset();
  }
  for (auto& menu : menus_) menu.reset();
  radios_.clear();
  checks_.clear();
  tab_.reset();
}

void CConfig::ReadPageSettings() {
  GetSettingInt(&pageMax_, "modePageMax");
  pageMax_ = std::clamp(pageMax_, 1, CUpDownButtons::kMaxPages);
  // More than one page defaults to the up and down buttons, mode 1; the key can choose tabs, mode
  // 2, or neither, mode 0.
  pageMode_ = pageMax_ > 1 ? 1 : 0;
  GetSettingInt(&pageMode_, "pageMode");
  pageMode_ = std::clamp(pageMode_, 0, 2);
  GetSettingInt(&mustStartPage1_, "mustStartPage1Flag");
  GetSettingInt(&pageNumberSet_, "pageNumberSetFlag");
  GetSettingInt(&changePageRestart_, "changePageRestartScriptFlag");
  if (pageNumberSet_) {
    const char* name = kPageVariableName;
    GetSettingString(&name, "pageNumberVarName");
    if (name) pageVariable_ = game_->GetVariableNumber(name);
  }
  std::string first = "bg_config";
  const char* text = nullptr;
  if (GetSettingString(&text, "filenameBG") && text) first = text;
  // The plain filenameBG is handed over as the default for the numbered keys, so it has to be read
  // first.
  backgrounds_ = ReadStringFamily(settings_, "filenameBG%d", 1, pageMax_, first);
  pageSlots_.assign(size_t(pageMax_), 0);
}

// Maps a running number to a picture. Without a back script 0 to 15 are the layer buffers and 16
// is pool picture 3; with one the buffers are left alone and 0 is already pool picture 3. Returns
// null when the pool is used up.
CPicture* CConfig::WorkPicture(int32_t index) const {
  if (!backScript_.flag && index < kBufferPictures) return game_->GetBufferPicture(index);
  const int32_t pool = kFirstPoolPicture + index - (backScript_.flag ? 0 : kBufferPictures);
  return pool < CPicturePool::kSize ? GetPoolPicture(pool) : nullptr;
}

// Counts per page, so the fifth picture taken on page 1 and the fifth on page 2 are the same one.
// This is why files may be loaded just for controls on the current page. A page number outside 1
// to pageMax_ gives null and uses nothing up.
CPicture* CConfig::TakePicture(int32_t page) {
  if (page < 1 || page > pageMax_) return nullptr;
  return WorkPicture(pageSlots_[size_t(page - 1)]++);
}

CPicture* CConfig::TakePictureOfEveryPage() {
  // Takes the first number that is free on every page: counters of 5, 9 and 2 give number 9 and
  // then all stand at 10, so no page can hand it out again.
  const int32_t index = *std::max_element(pageSlots_.begin(), pageSlots_.end());
  pageSlots_.assign(pageSlots_.size(), index + 1);
  return WorkPicture(index);
}

void CConfig::CreateVoiceButtons() {
  int32_t count = 0;
  GetSettingInt(&voicePage_, "voicePrintPage");
  GetSettingInt(&voiceOn_, "voiceCutButtonFlag");
  GetSettingInt(&count, "voiceCutButtonNumber");
  // The system file has room for this many voice switches; more buttons
  // would write over the settings after them.
  count = std::clamp(count, 0, sysfile::kVoiceSwitchCount);
  // Without buttons the voice part is skipped in Calc, Print and loading, whatever its flag says.
  if (count == 0) voiceOn_ = 0;
  GetSettingInt(&nameChange_, "voiceNameChangeFlag");
  GetSettingInt(&checkAppear_, "voiceCutButtonCheckAppearFlag");
  int32_t grid = 0, originX = 0, originY = 0, nextX = 100, nextY = 30, numberX = 5, numberY = 0;
  GetSettingInt(&grid, "voiceAutoLineSetFlag");
  GetSettingInt(&originX, "voiceAutoLinePrintX");
  GetSettingInt(&originY, "voiceAutoLinePrintY");
  GetSettingInt(&nextX, "voiceAutoLineNextX");
  GetSettingInt(&nextY, "voiceAutoLineNextY");
  GetSettingInt(&numberX, "voiceAutoLineNumberX");
  GetSettingInt(&numberY, "voiceAutoLineNumberY");
  originX = HoldPosition(originX), originY = HoldPosition(originY);
  nextX = std::clamp(nextX, -kSizeLimit, kSizeLimit), nextY = std::clamp(nextY, -kSizeLimit, kSizeLimit);
  GetSettingInt(&customMap_, "voiceCutButtonCustomFlag");
  int32_t character = 0;
  voices_.resize(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    VoiceButton& v = voices_[size_t(i)];
    const CButtonSettings* previous = i > 0 ? voices_[size_t(i - 1)].button->GetSettings(0) : nullptr;
    v.button = std::make_unique<CTwoStateButton>(settings_.GetTable(), backScript_.flag ? nullptr : backgroundPicture_,
                                                 Key("voice%dButton", i + 1).c_str(), nullptr, previous);
    v.button->SetPicture(TakePicture(voicePage_), -1);
    if (grid && (numberY != 0 || numberX != 0)) {
      const int32_t column = numberY != 0 ? i / numberY : i % numberX;
      const int32_t line = numberY != 0 ? i % numberY : i / numberX;
      v.button->SetPosition(originX + column * nextX, originY + line * nextY, -1);
    }
    if (nameChange_) {
      const char* name = nullptr;
      if (GetSettingString(&name, Key("voiceNameChangeVar%d", i + 1).c_str()) && name)
        v.nameVariable = game_->GetVariableNumber(name);
    }
    if (!customMap_) continue;
    int32_t n = 1;
    GetSettingInt(&n, Key("voiceOffNumberByButton%d", i + 1).c_str());
    n = std::clamp(n, 0, kMaxCharactersPerButton);
    // The character number runs on across the buttons. Without keys, two buttons with two
    // characters each get 1, 2 and 3, 4; a key that names 10 makes the next one without a key 11.
    for (int32_t j = 0; j < n; ++j) {
      ++character;
      GetSettingInt(&character, Key("voiceOffButton%dchara%d", i + 1, j + 1).c_str());
      v.characters.push_back(character);
    }
  }
}

void CConfig::CreateVolumeRows() {
  int32_t sizeX = 338, sizeY = 19;
  GetSettingInt(&volumeMin_, "volumeMin");
  GetSettingInt(&volumeMax_, "volumeMax");
  volumeMin_ = std::clamp(volumeMin_, 0, 100);
  volumeMax_ = std::clamp(volumeMax_, 0, 100);
  GetSettingInt(&sizeX, "volumeSizeX");
  GetSettingInt(&sizeY, "volumeSizeY");
  // The common sizes serve as defaults for the numbered keys of single rows.
  const std::vector<int32_t> widths = ReadIntFamily(settings_, "volumeSizeX%d", 1, kRows, sizeX);
  const std::vector<int32_t> heights = ReadIntFamily(settings_, "volumeSizeY%d", 1, kRows, sizeY);
  CPicture* under = backScript_.flag ? nullptr : backgroundPicture_;
  for (int32_t r = 0; r < kRows; ++r) {
    VolumeRow& row = rows_[size_t(r)];
    const char* name = kRowNames[r];
    GetSettingInt(&row.exists, Key("%sVolumeExistFlag", name).c_str());
    GetSettingInt(&row.page, Key("%sVolumePrintPage", name).c_str());
    row.width = HoldSize(widths[size_t(r)]);
    row.height = HoldSize(heights[size_t(r)]);
    // By default the rows stand one common height apart, so with 19 row 2 starts at 38.
    row.y = HoldSize(sizeY) * r;
    GetSettingInt(&row.x, Key("%sVolumePrintX", name).c_str());
    GetSettingInt(&row.y, Key("%sVolumePrintY", name).c_str());
    row.x = HoldPosition(row.x), row.y = HoldPosition(row.y);
    const char* bar = nullptr;
    if (GetSettingString(&bar, Key("%sBarFileName", name).c_str()) && bar) row.barName = bar;
    GetSettingInt(&row.masked, Key("%sVolumeTransFlag", name).c_str());
    row.slider = std::make_unique<CSlider>(game_->GetCachedPicture(row.barName.c_str(), 0),
                                           r == kSpeed ? kSpeedMax : 100, row.x, row.y, row.width, row.height, 0, 0,
                                           row.masked, under, 0);
    // The speed row has no switch; its button stays null, which Init and Print test for.
    if (r == kSpeed) continue;
    // The button stands left of its slider unless the keys place it.
    const std::string prefix = Key("%sButton", name);
    // A temporary button is built just to learn its width, since the real one is given its
    // position at construction. A slider at 200 and a button 60 wide put the button at 140.
    const int32_t width = CTwoStateButton(settings_.GetTable(), under, prefix.c_str(), nullptr, nullptr).GetSize(0).cx;
    Point at{int32_t(int64_t(row.x) - width), row.y};
    GetSettingInt(&at.x, Key("%sButtonPrintX", name).c_str());
    GetSettingInt(&at.y, Key("%sButtonPrintY", name).c_str());
    row.button = std::make_unique<CTwoStateButton>(settings_.GetTable(), under, prefix.c_str(), &at, nullptr);
    // A row that does not exist takes no picture, so it uses up no number on its page.
    row.button->SetPicture(row.exists ? TakePicture(row.page) : nullptr, -1);
  }
}

void CConfig::CreateMenus() {
  CPicture* under = backScript_.flag ? nullptr : backgroundPicture_;
  for (int32_t m = 0; m < kModeMenus; ++m) {
    GetSettingInt(&menuPages_[size_t(m)], Key("%sModeButtonPrintPage", kMenuNames[m]).c_str());
    menus_[size_t(m)] = std::make_unique<CMenu>(settings_.GetTable(), kMenuNames[m], under, 2, nullptr);
    // The two entries take a picture each, so both can be in view at once.
    for (int32_t e = 0; e < 2; ++e) menus_[size_t(m)]->SetPicture(TakePicture(menuPages_[size_t(m)]), e, -1);
  }
  int32_t radios = 0, checks = 0;
  GetSettingInt(&radios, "expRadioNumber");
  radios = std::clamp(radios, 0, kMaxExtraControls);
  radios_.resize(size_t(radios));
  for (int32_t i = 0; i < radios; ++i) {
    RadioMenu& radio = radios_[size_t(i)];
    int32_t entries = 2;
    GetSettingInt(&radio.page, Key("exp%dRadioPrintPage", i + 1).c_str());
    // The same text is the key for the number of entries and the prefix handed to the menu for its
    // own keys.
    GetSettingInt(&entries, Key("exp%dRadio", i + 1).c_str());
    entries = std::clamp(entries, 0, kMaxRadioEntries);
    radio.menu = std::make_unique<CMenu>(settings_.GetTable(), Key("exp%dRadio", i + 1).c_str(), under, entries, nullptr);
    for (int32_t e = 0; e < entries; ++e) radio.menu->SetPicture(TakePicture(radio.page), e, -1);
  }
  GetSettingInt(&checks, "expCheckNumber");
  checks = std::clamp(checks, 0, kMaxExtraControls);
  checks_.resize(size_t(checks));
  for (int32_t i = 0; i < checks; ++i) {
    CheckButton& check = checks_[size_t(i)];
    GetSettingInt(&check.page, Key("exp%dCheckPrintPage", i + 1).c_str());
    const CButtonSettings* previous = i > 0 ? checks_[size_t(i - 1)].button->GetSettings(0) : nullptr;
    check.button = std::make_unique<CTwoStateButton>(settings_.GetTable(), under, Key("exp%dCheck", i + 1).c_str(),
                                                     nullptr, previous);
    check.button->SetPicture(TakePicture(check.page), -1);
  }
  GetSettingInt(&windowPage_, "windowPrintPage");
  GetSettingInt(&windowDeltaX_, "windowPrintDeltaX");
  GetSettingInt(&windowDeltaY_, "windowPrintDeltaY");
  windowDeltaX_ = HoldPosition(windowDeltaX_), windowDeltaY_ = HoldPosition(windowDeltaY_);
}

// Tabs belong to mode 2 and stay in view on every page, so their pictures come from
// TakePictureOfEveryPage. A picture from one page's counter would be overwritten when another page
// loads its controls.
void CConfig::CreatePageControls() {
  CreateBackButton();
  if (pageMode_ == 1) {
    CreateUpDownButtons();
    PlaceUpDownButtons();
  }
  CreateButtonHandler();
  if (pageMode_ != 2) return;
  tab_ = std::make_unique<CMenu>(settings_.GetTable(), "tab", backScript_.flag ? nullptr : backgroundPicture_, pageMax_,
                                 nullptr);
  for (int32_t e = 0; e < pageMax_; ++e) tab_->SetPicture(TakePictureOfEveryPage(), e, -1);
}

void CConfig::ReadSamples() {
  GetSettingInt(&extSe_, "extSeFlag");
  int32_t voice = 0, message = 11, sound = 16, movie = 17, soundVoice = 18;
  GetSettingInt(&voice, "voiceSeNumber");
  GetSettingInt(&message, "messageSeNumber");
  GetSettingInt(&messageIsVoice_, "messageIsVoice");
  GetSettingInt(&sound, "soundSeNumber");
  GetSettingInt(&movie, "movieSeNumber");
  GetSettingInt(&soundVoice, "soundVoiceSeNumber");
  // Numbers are stored one up; 0 is none.
  auto entry = [](int32_t number, int32_t offset) {
    // The default message number 11 gives entries 10, 11, 12 and so on, while voice number 0 gives
    // -1 for the whole set. The upper bound keeps the sum with the offset inside 32 bits.
    return number > 0 && number < INT32_MAX - 16 ? number - 1 + offset : -1;
  };
  for (int32_t k = 0; k < int32_t(voiceSamples_.size()); ++k) voiceSamples_[size_t(k)] = entry(voice, k);
  for (int32_t k = 0; k < int32_t(messageSamples_.size()); ++k) messageSamples_[size_t(k)] = entry(message, k);
  soundSample_ = entry(sound, 0);
  movieSample_ = entry(movie, 0);
  soundVoiceSample_ = entry(soundVoice, 0);
  if (extSe_) sampleTable_.Load("kel\\configSe.xtx", 0);
}

// ---- Queries of the game ----

int32_t CConfig::GetVoiceButtonOfCharacter(int32_t character) {
  // Without a custom map, button and character numbers are the same, both counted from 1. With
  // one, the first button that lists the character is returned, and a character on no list keeps
  // its own number.
  if (!customMap_) return character;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const std::vector<int32_t>& list = voices_[i].characters;
    if (std::find(list.begin(), list.end(), character) != list.end()) return int32_t(i) + 1;
  }
  return character;
}

// Brings the menu in line with the stored screen mode. Its pictures are loaded just when its page
// is open, because a control of the page in view may be using the same work pictures.
void CConfig::RefreshScreenModeButtons() {
  CMenu& menu = *menus_[kScreenMenu];
  menu.SetSelected(std::clamp(game_->GetSystemSetting(kMenuSettings[kScreenMenu]), 0, 1));
  if (OnPage(menuPages_[kScreenMenu])) ReloadMenu(&menu);
}

CTwoStateButton* CConfig::GetVoiceButton(int32_t i) const {
  return i >= 0 && i < GetVoiceButtonCount() ? voices_[size_t(i)].button.get() : nullptr;
}
CSlider* CConfig::GetSlider(int32_t row) const { return row >= 0 && row < kRows ? rows_[size_t(row)].slider.get() : nullptr; }
CTwoStateButton* CConfig::GetRowButton(int32_t row) const {
  return row >= 0 && row < kRows ? rows_[size_t(row)].button.get() : nullptr;
}
CMenu* CConfig::GetModeMenu(int32_t menu) const {
  return menu >= 0 && menu < kModeMenus ? menus_[size_t(menu)].get() : nullptr;
}
CMenu* CConfig::GetRadio(int32_t i) const {
  return i >= 0 && i < int32_t(radios_.size()) ? radios_[size_t(i)].menu.get() : nullptr;
}
CTwoStateButton* CConfig::GetCheck(int32_t i) const {
  return i >= 0 && i < int32_t(checks_.size()) ? checks_[size_t(i)].button.get() : nullptr;
}

const char* CConfig::GetSampleName(int32_t kind, int32_t index) const {
  int32_t entry = -1;
  switch (kind) {
    case kSoundSample: entry = soundSample_; break;
    case kVoiceSample: entry = index >= 0 && index < int32_t(voiceSamples_.size()) ? voiceSamples_[size_t(index)] : -1; break;
    case kMessageSample:
      entry = index >= 0 && index < int32_t(messageSamples_.size()) ? messageSamples_[size_t(index)] : -1;
      break;
    case kMovieSample: entry = movieSample_; break;
    case kSoundVoiceSample: entry = soundVoiceSample_; break;
    default: break;
  }
  if (entry < 0 || entry >= sampleTable_.GetCount() / 2) return nullptr;
  // The table holds two tokens per entry and the name is the first: entry 10 is token 20.
  return sampleTable_.GetToken(2 * entry);
}

// ---- Pictures and pages ----

void CConfig::ReloadButton(CStateButton* button) {
  // Loads the file of the current state. The button was given a single picture, so a caller that
  // sets a new state has to load again afterwards.
  if (button) LoadSystemPicture(button->GetPicture(button->GetState()), button->GetFileName(button->GetState()));
}

void CConfig::ReloadMenu(CMenu* menu) {
  if (!menu) return;
  for (int32_t e = 0; e < menu->GetCount(); ++e) LoadSystemPicture(menu->GetPicture(e, 0), menu->GetFileName(e, -1));
}

void CConfig::ReloadVoiceButton(int32_t i) {
  VoiceButton& v = voices_[size_t(i)];
  const int32_t look = v.button->GetState();
  const char* name = v.button->GetFileName(look);
  // With a variable value of 2 the file name gets "_2" at its end; 0, a negative value or no
  // variable keeps the plain name. The variable is read at each load, so a change shows when the
  // button is next loaded.
  const int32_t variant = v.nameVariable >= 0 ? game_->GetVariable(v.nameVariable) : 0;
  if (name && variant > 0) {
    const std::string variantName = std::string(name) + "_" + std::to_string(variant);
    LoadSystemPicture(v.button->GetPicture(look), variantName.c_str());
  } else {
    LoadSystemPicture(v.button->GetPicture(look), name);
  }
}

// Loads what the current page shows and nothing else. The pictures are shared between pages, so
// loading a hidden control would overwrite one in view.
void CConfig::ReloadPagePictures() {
  if (voiceOn_ && OnPage(voicePage_))
    for (int32_t i = 0; i < GetVoiceButtonCount(); ++i) ReloadVoiceButton(i);
  for (int32_t r = kMusic; r < kRows; ++r)
    if (rows_[size_t(r)].exists && OnPage(rows_[size_t(r)].page)) ReloadButton(rows_[size_t(r)].button.get());
  for (int32_t m = 0; m < kModeMenus; ++m)
    if (OnPage(menuPages_[size_t(m)])) ReloadMenu(menus_[size_t(m)].get());
  for (RadioMenu& radio : radios_)
    if (OnPage(radio.page)) ReloadMenu(radio.menu.get());
  for (CheckButton& check : checks_)
    if (OnPage(check.page)) ReloadButton(check.button.get());
}

void CConfig::LoadPageBackground() {
  backgroundFileName_ = backgrounds_[size_t(page_)];
  LoadBackgroundPicture();
}

void CConfig::WritePageVariable() {
  // The script sees pages counted from 1, while page_ counts from 0. Without a back script the
  // variable is left alone.
  if (!backScript_.flag || !pageNumberSet_ || pageVariable_ < 0) return;
  game_->SetVariable(pageVariable_, page_ + 1);
}

// Expects page_ to be set already. Setting held_ back to -1 lets input reach the controls again.
// The page variable is written before the back script restarts, so that the script finds the new
// number from its start.
void CConfig::ChangePage() {
  LoadPageBackground();
  if (pageMode_ != 1) {
    if (CButton* back = GetBackButtonInUse()) back->Reset();
  }
  if (tab_) {
    tab_->SetSelected(page_);
    ReloadMenu(tab_.get());
  }
  ReloadPagePictures();
  if (pageMode_ == 1) {
    GetButtonHandler()->SetPage(page_);
    GetButtonHandler()->Reset();
  }
  for (VoiceButton& v : voices_) v.button->Reset();
  held_ = -1;
  WritePageVariable();
  if (backScript_.flag && changePageRestart_) game_->ResetBackScript();
  RequestFullUpdate();
}

bool CConfig::RowOn(int32_t row) const {
  // The speed row counts as on because it has no switch; the formula would take it to setting 199,
  // below the first one.
  return row == kSpeed || game_->GetSystemSetting(kFirstOnSetting + row - 1) != 0;
}

// ---- Entering ----

void CConfig::BeforeInit() {
  if (mustStartPage1_) page_ = 0;
  WritePageVariable();
}

void CConfig::Init() {
  game_->StopVoicesAndSounds();
  pageChangePending_ = 0;
  // page_ survives from the last visit unless BeforeInit set it to the first page. The clamp must
  // come before backgrounds_ is indexed with it.
  page_ = std::clamp(page_, 0, pageMax_ - 1);
  LoadPageBackground();
  ReloadBackButtonPicture();
  PlaceBackButton();
  WritePageVariable();
  if (pageMode_ == 1) {
    GetButtonHandler()->SetPageMax(pageMax_);
    GetButtonHandler()->SetPage(page_);
    ReloadUpDownButtonPictures();
    PlaceUpDownButtons();
  }
  for (int32_t i = 0; i < GetVoiceButtonCount(); ++i) {
    VoiceButton& v = voices_[size_t(i)];
    v.shown = 1;
    // With this flag a button appears once its character, or any character on its list, has been
    // heard; an empty list leaves it shown. IsVoiceHeard counts from 1, while IsVoiceOn takes the
    // index from 0.
    if (checkAppear_) {
      if (!customMap_) {
        v.shown = game_->IsVoiceHeard(i + 1);
      } else if (!v.characters.empty()) {
        v.shown = std::any_of(v.characters.begin(), v.characters.end(),
                              [&](int32_t c) { return game_->IsVoiceHeard(c) != 0; });
      }
    }
    v.button->SetActive(v.shown);
    v.button->SetState(game_->IsVoiceOn(i) ? 1 : 0);
    v.button->Reset();
  }
  for (int32_t m = 0; m < kModeMenus; ++m)
    menus_[size_t(m)]->SetSelected(std::clamp(game_->GetSystemSetting(kMenuSettings[m]), 0, 1));
  const int32_t mask = game_->GetConfigMask();
  for (int32_t i = 0; i < int32_t(radios_.size()); ++i) {
    CMenu& menu = *radios_[size_t(i)].menu;
    menu.SetSelected(game_->GetSystemSetting(kFirstRadioSetting + i));
    // The low eight bits of the mask lock radios and the next eight lock checks: 0x0102 disables
    // the second radio and the first check. From the ninth on, controls are enabled whatever the
    // mask holds.
    menu.SetEnabled(i < 8 && (mask >> i) & 1 ? 0 : 1);
  }
  for (int32_t i = 0; i < int32_t(checks_.size()); ++i) {
    CTwoStateButton& check = *checks_[size_t(i)].button;
    check.SetState(game_->GetSystemSetting(kFirstCheckSetting + i) ? 1 : 0);
    check.SetEnabled(i < 8 && (mask >> (i + 8)) & 1 ? 0 : 1);
    check.Reset();
  }
  for (int32_t r = 0; r < kRows; ++r) {
    VolumeRow& row = rows_[size_t(r)];
    if (row.button) {
      row.button->SetState(game_->GetSystemSetting(kFirstOnSetting + r - 1) ? 1 : 0);
      row.button->Reset();
    }
    if (r == kSpeed) {
      // The speed is stored as the slider's own value, so it needs no conversion.
      row.slider->SetValue(game_->GetSystemSetting(kSpeedSetting));
    } else {
      row.slider->SetValue(SliderOfVolume(game_->GetSystemSetting(kFirstVolumeSetting + r - 1), volumeMin_, volumeMax_));
    }
  }
  ReloadPagePictures();
  held_ = -1;
  GetButtonHandler()->Reset();
  if (tab_) {
    tab_->SetSelected(page_);
    ReloadMenu(tab_.get());
  }
}

// ---- One frame ----

int32_t CConfig::Finish() {
  game_->RequestSavePointRestore();
  return EndMode(returnMode_);
}

// Returns true when the frame is over for the other controls: either the back button is done and
// *next holds the mode result, or a click has just begun and *next stays -1. The decoded result is
// 0 for back and page index + 1 for the page buttons, so 3 asks for index 2.
bool CConfig::CalcPageControls(int32_t* next) {
  CPageControl& control = *GetButtonHandler();
  const int32_t r = control.Calc(inputState_);
  const int32_t d = DecodeButtonResult(r);
  if (d == 0) {
    *next = Finish();
    return true;
  }
  if (d > 0 && pageMode_ == 1) {
    nextPage_ = std::clamp(d - 1, 0, pageMax_ - 1);
    pageChangePending_ = 1;
  }
  int32_t tabResult = kButtonNothing;
  if (tab_) {
    // While the back button is in its click the tabs only animate.
    tabResult = tab_->Calc(control.GetState() == CPageControl::kIdle ? inputState_ : nullptr);
    const int32_t entry = DecodeButtonResult(tabResult);
    if (entry >= 0) {
      nextPage_ = std::clamp(entry, 0, pageMax_ - 1);
      pageChangePending_ = 1;
    }
  }
  // The value -2 marks a click in progress. Calc then passes null input to the other controls
  // until ChangePage or Init puts -1 back.
  if (held_ == -1 && (GetButtonResultCode(r) == kButtonClicked || GetButtonResultCode(tabResult) == kButtonClicked)) {
    held_ = -2;
    return true;
  }
  return false;
}

// The buttons are calculated even with null input, so they keep running while a page click is in
// progress. A result names the state that was clicked, 0 for off, so the new state is its
// opposite. The file is loaded after SetState because its name depends on the state.
void CConfig::CalcVoiceButtons(const CInputState* input) {
  if (!voiceOn_ || !OnPage(voicePage_)) return;
  for (int32_t i = 0; i < GetVoiceButtonCount(); ++i) {
    CTwoStateButton& button = *voices_[size_t(i)].button;
    const int32_t look = DecodeButtonResult(button.Calc(input));
    if (look < 0) continue;
    game_->SetVoiceOn(i, look == 0 ? 1 : 0);
    button.SetState(look == 0 ? 1 : 0);
    ReloadVoiceButton(i);
    button.Reset();
  }
}

void CConfig::CalcModeMenus(const CInputState* input) {
  for (int32_t m = 0; m < kModeMenus; ++m) {
    if (!OnPage(menuPages_[size_t(m)])) continue;
    CMenu& menu = *menus_[size_t(m)];
    const int32_t v = DecodeButtonResult(menu.Calc(input));
    if (v < 0) continue;
    // Entry 0 is the window and 1 the full screen, the same values the setting holds, so v can be
    // stored as it is.
    if (m == kScreenMenu) {
      if (v == 0) game_->ToWindowMode();
      else game_->ToFullScreenMode();
    }
    game_->SetSystemSetting(kMenuSettings[m], v);
    menu.SetSelected(v);
    ReloadMenu(&menu);
  }
}

void CConfig::CalcExtras(const CInputState* input) {
  for (int32_t i = 0; i < int32_t(radios_.size()); ++i) {
    RadioMenu& radio = radios_[size_t(i)];
    if (!OnPage(radio.page)) continue;
    const int32_t v = DecodeButtonResult(radio.menu->Calc(input));
    if (v < 0) continue;
    game_->SetSystemSetting(kFirstRadioSetting + i, v);
    radio.menu->SetSelected(v);
    ReloadMenu(radio.menu.get());
  }
  for (int32_t i = 0; i < int32_t(checks_.size()); ++i) {
    CheckButton& check = checks_[size_t(i)];
    if (!OnPage(check.page)) continue;
    const int32_t v = DecodeButtonResult(check.button->Calc(input));
    if (v < 0) continue;
    // The result is the state the check had, so 1 - v is the new one: a click on a set check gives
    // 1 and stores 0.
    check.button->SetState(1 - v);
    game_->SetSystemSetting(kFirstCheckSetting + i, 1 - v);
    ReloadButton(check.button.get());
    check.button->Reset();
  }
}

// Writes the value while the slider is still being dragged, but plays a sample once the drag has
// ended. The slider of a row that is switched off takes no input.
void CConfig::CalcSliders(bool input) {
  if (!input || !mouseState_) return;
  for (int32_t r = 0; r < kRows; ++r) {
    VolumeRow& row = rows_[size_t(r)];
    if (!row.exists || !OnPage(row.page) || !RowOn(r)) continue;
    const int32_t d = row.slider->Calc(*mouseState_);
    if (d < 0) continue;
    if (r == kSpeed) {
      game_->SetSystemSetting(kSpeedSetting, d);
    } else {
      game_->SetSystemSetting(kFirstVolumeSetting + r - 1, VolumeOfSlider(d, volumeMin_, volumeMax_));
    }
    if (!extSe_ || row.slider->IsDragging()) continue;
    // The speed value itself is the index of the message sample. For the voice row the slider
    // position picks the sample, not the converted volume. Music has no sample and ends in the
    // default case.
    switch (r) {
      case kSpeed: PlaySample(kMessageSample, d, messageIsVoice_ != 0); break;
      case kSound: PlaySample(kSoundSample, 0, false); break;
      case kVoice: PlaySample(kVoiceSample, VoiceSampleOfSlider(d), true); break;
      case kMovie: PlaySample(kMovieSample, 0, false); break;
      case kSoundVoice: PlaySample(kSoundVoiceSample, 0, false); break;
      default: break;
    }
  }
}

void CConfig::CalcRowButtons(const CInputState* input) {
  for (int32_t r = kMusic; r < kRows; ++r) {
    VolumeRow& row = rows_[size_t(r)];
    if (!row.exists || !OnPage(row.page)) continue;
    const int32_t v = DecodeButtonResult(row.button->Calc(input));
    if (v < 0) continue;
    game_->SetSystemSetting(kFirstOnSetting + r - 1, 1 - v);
    row.button->SetState(1 - v);
    ReloadButton(row.button.get());
    row.button->Reset();
    // Makes the next Print draw the slider anew in its on or off look, although its value did not
    // change. Print clears the mark.
    row.redraw = 1;
  }
}

void CConfig::CalcWindowSample(bool input) {
  const int32_t designs = game_->GetMessageWindowConfigCount();
  if (!input || designs <= 1 || !OnPage(windowPage_) || !mouseState_ || !mouseState_->IsTriggered(CMouseState::kLeft))
    return;
  const Point at = mouseState_->GetPosition();
  // The sample window is drawn shifted by the delta, so the click is shifted back: with a delta of
  // 100 a click at 350 is tested at 250.
  if (!game_->HitTestMessageWindow(at.x - windowDeltaX_, at.y - windowDeltaY_)) return;
  const int32_t current = std::clamp(game_->GetMessageWindowConfigNumber(), 0, designs - 1);
  // Steps round the designs: with three, 0, 1, 2 and 0 again. Print draws the window just in a
  // full update, so one has to be requested.
  game_->SetMessageWindowConfigNumber((current + 1) % designs);
  RequestFullUpdate();
  host::DebugLog("windowchanged[config]\n");
}

void CConfig::PlaySample(int32_t kind, int32_t index, bool asVoice) {
  const char* name = GetSampleName(kind, index);
  if (!name) return;
  if (asVoice) {
    game_->PlaySystemSoundFile(name);
  } else {
    // A movie sample passes the movie volume (103) less the sound volume (101), so 80 and 50 give
    // 30; other sounds pass 0.
    game_->PlaySoundFile(name, kind == kMovieSample ? game_->GetSystemSetting(103) - game_->GetSystemSetting(101) : 0);
  }
}

// The page controls go first and may end the frame. The sliders run before the row buttons, so a
// row switched on here takes slider input from the next frame.
int32_t CConfig::Calc() {
  if (game_->IsDebugMode() && game_->CheckKey(kDebugHomeKey)) game_->ResetPlayCount();
  int32_t next = -1;
  if (CalcPageControls(&next)) return next;
  const CInputState* input = held_ == -1 ? inputState_ : nullptr;
  CalcVoiceButtons(input);
  CalcModeMenus(input);
  CalcExtras(input);
  CalcSliders(input != nullptr);
  CalcRowButtons(input);
  CalcWindowSample(input != nullptr);
  return -1;
}

int32_t CConfig::Print() {
  PrintBackground();
  if (voiceOn_ && OnPage(voicePage_))
    for (VoiceButton& v : voices_) v.button->Print();
  for (int32_t m = 0; m < kModeMenus; ++m)
    if (OnPage(menuPages_[size_t(m)])) menus_[size_t(m)]->Print();
  for (RadioMenu& radio : radios_)
    if (OnPage(radio.page)) radio.menu->Print();
  for (CheckButton& check : checks_)
    if (OnPage(check.page)) check.button->Print();
  for (int32_t r = 0; r < kRows; ++r) {
    VolumeRow& row = rows_[size_t(r)];
    if (!row.exists || !OnPage(row.page)) continue;
    row.slider->Print(row.redraw, RowOn(r) ? 0 : 1);
    row.redraw = 0;
    if (row.button) row.button->Print();
  }
  if (OnPage(windowPage_) && IsFullUpdate() && game_->GetMessageWindowConfigCount() > 1) {
    const Point offset{windowDeltaX_, windowDeltaY_};
    game_->DrawMessageWindowAlways(1, 0, &offset);
  }
  // In mode 1 the handler does the drawing; in the other modes the back button is drawn directly.
  if (pageMode_ == 1) {
    GetButtonHandler()->Print(IsFullUpdate());
  } else if (CButton* back = GetBackButtonInUse()) {
    back->Print();
  }
  if (tab_) tab_->Print();
  // The change waits until here because ChangePage loads new files into the shared pictures; done
  // earlier, controls of the old page would be drawn with them.
  if (pageChangePending_) {
    pageChangePending_ = 0;
    page_ = nextPage_;
    ChangePage();
  }
  return -1;
}
