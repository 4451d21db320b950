/*
 * Offers places as buttons and writes the picked one's number into a game variable. The
 * constructor reads the settings and builds the buttons; Init then reads the game variables and
 * works out which places are shown, enabled and occupied by a character. Calc and Print use those
 * stored values, so a variable changed while the screen is open has no effect before the next
 * Init. Calc keeps the pick in chosen_, counted from 0, and ApplyAnswer stores it counted from 1.
 */
#include "screens/select_place.h"

#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "ui/button_group.h"
#include "ui/button_result.h"

namespace {

// "場所選択番号", the default variable that receives the chosen place.
constexpr char kDefaultPlaceVariable[] = "\x8F\xEA\x8F\x8A\x91\x49\x91\xF0\x94\xD4\x8D\x86";
// Positions and sizes from the settings are held where the drawing
// arithmetic stays defined.
constexpr int32_t kPositionLimit = 1 << 20;
// Bounds the character cell's width and height and also the number of animation frames.
constexpr int32_t kMaxCell = 4096;
// The first layer buffer for the buttons' pictures; with a back script,
// which draws the layers, the buttons take pool pictures only.
constexpr int32_t kFirstButtonBuffer = 3, kLastButtonBuffer = 15;

// Two held positions can be added without overflow: 1048576 twice is 2097152.
int32_t HeldPosition(int32_t v) { return std::clamp(v, -kPositionLimit, kPositionLimit); }

// A source coordinate of a character cell; one far outside any picture is
// clipped away by the blit.
int32_t CellCoordinate(int64_t size, int64_t index) {
  // The product is made in 64 bits before it is held: 4096 * 1000000 does not fit in 32 bits and
  // comes out as 1048576.
  return int32_t(std::clamp<int64_t>(size * index, -kPositionLimit, kPositionLimit));
}

}  // namespace

CSelectPlace::CSelectPlace(CCommonGame* game)
    : CScriptCalledScreen<>(game), buttonPictures_(game, kFirstButtonBuffer, kLastButtonBuffer, 0) {
  ownMode_ = mode::kSelectPlace;
  LoadSettings("SelectPlace", 256);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  // Every print is a full update, so the buttons draw over no background picture.
  mustAllPrint_ = 1;
  ReadSettings();
  // Needs the settings table that LoadSettings filled and the place count that ReadSettings has
  // already held in range.
  buttons_ = std::make_unique<CButtonGroup>(settings_.GetTable(), placeNumber_, nullptr, "place", nullptr);
  // First 16 and last 15 make an empty range, so no layer buffer can be handed out. This has to
  // happen before the pictures are given to the buttons.
  if (backScript_.flag) buttonPictures_ = CPictureSlots(game, kLastButtonBuffer + 1, kLastButtonBuffer, 0);
  for (int32_t i = 0; i < placeNumber_; ++i) buttons_->SetPicture(i, NextButtonPicture());
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

CSelectPlace::~CSelectPlace() { Release(); }

void CSelectPlace::Release() {
  places_.clear();
  charaPictures_.clear();
  buttons_.reset();
}

// The setting holds a variable's name, which is turned into its number here. A missing key gives
// -1.
int32_t CSelectPlace::VariableOf(const char* key) {
  const char* name = nullptr;
  if (!GetSettingString(&name, key) || !name) return -1;
  return game_->GetVariableNumber(name);
}

void CSelectPlace::ReadSettings() {
  GetSettingInt(&placeNumber_, "placeNumber");
  // Held before places_ is sized, because the loops over the places index it up to this count.
  placeNumber_ = std::clamp(placeNumber_, 0, kMaxPlaces);
  places_.assign(size_t(placeNumber_), Place{});
  GetSettingInt(&placeAppearFlag_, "placeAppearFlag");
  GetSettingInt(&charaFlag_, "charaFlag");
  GetSettingInt(&charaOnlyFlag_, "charaOnlyFlag");
  if (charaFlag_) GetSettingInt(&charaPrintUpper_, "charaPrintUpper");
  GetSettingInt(&selectFlag_, "selectFlag");
  const char* text = nullptr;
  const char* placeName = kDefaultPlaceVariable;
  if (GetSettingString(&text, "selectedPlaceVarName") && text) placeName = text;
  placeVariable_ = game_->GetVariableNumber(placeName);

  // Setting keys count from 1 and places_ from 0, so place 0 reads the key ending in 1. The member
  // pointer lets one loop fill any of the variable fields.
  auto perPlace = [&](const char* format, int32_t Place::*field) {
    for (int32_t i = 0; i < placeNumber_; ++i) {
      const std::string key = format + std::to_string(i + 1);
      places_[size_t(i)].*field = VariableOf(key.c_str());
    }
  };
  if (placeAppearFlag_) perPlace("placeAppearVarName", &Place::appearVariable);
  if (selectFlag_) perPlace("placeSelectOkVarName", &Place::selectVariable);
  if (charaFlag_) {
    GetSettingInt(&allCharaFlag_, "allCharaFlag");
    if (!allCharaFlag_ && GetSettingString(&text, "fileNameCharaBase") && text) charaBaseName_ = text;
    perPlace("placeCharaVarName", &Place::charaVariable);
  }
  if (GetSettingString(&text, "fileNameAllChara") && text) allCharaName_ = text;
  backgroundFileName_ = "idou_bg";
  if (GetSettingString(&text, "filenameBG") && text) backgroundFileName_ = text;
  if (charaFlag_) {
    GetSettingInt(&charaOffset_.x, "charaX");
    GetSettingInt(&charaOffset_.y, "charaY");
    charaOffset_ = {HeldPosition(charaOffset_.x), HeldPosition(charaOffset_.y)};
    GetSettingInt(&charaSizeX_, "charaSizeX");
    GetSettingInt(&charaSizeY_, "charaSizeY");
    charaSizeX_ = std::clamp(charaSizeX_, 0, kMaxCell);
    charaSizeY_ = std::clamp(charaSizeY_, 0, kMaxCell);
    GetSettingInt(&charaCustomFlag_, "charaCustomFlag");
    GetSettingInt(&animePattern_, "charaAnimePattern");
    GetSettingInt(&animeSpeed_, "charaAnimeSpeed");
    GetSettingInt(&animeType_, "charaAnimeType");
    animePattern_ = std::clamp(animePattern_, 1, kMaxCell);
    animation_.Set(animePattern_, animeSpeed_, animeType_);
  }
  for (int32_t i = 0; i < placeNumber_; ++i) {
    Place& p = places_[size_t(i)];
    const std::string n = std::to_string(i + 1);
    GetSettingInt(&p.area.x, ("areaX" + n).c_str());
    GetSettingInt(&p.area.y, ("areaY" + n).c_str());
    p.area = {HeldPosition(p.area.x), HeldPosition(p.area.y)};
    // Each place starts from the shared offset, which must be read and held by now. A custom key
    // then replaces one coordinate and leaves the other shared.
    p.charaOffset = charaOffset_;
    if (!charaCustomFlag_) continue;
    GetSettingInt(&p.charaOffset.x, ("charaX" + n).c_str());
    GetSettingInt(&p.charaOffset.y, ("charaY" + n).c_str());
    p.charaOffset = {HeldPosition(p.charaOffset.x), HeldPosition(p.charaOffset.y)};
  }
  // One picture per place, so the index matches places_. When all characters share a file,
  // sparePicture_ serves instead and this list stays empty.
  if (charaFlag_ && !allCharaFlag_)
    for (int32_t i = 0; i < placeNumber_; ++i) charaPictures_.push_back(std::make_unique<CPicture>());
}

// Judges by the values Init stored, so it is meaningful after they are read. A test applies when
// its flag is set; with charaOnlyFlag_ a character value of 0 or -1 disables the place.
int CSelectPlace::IsPlaceEnabled(int32_t place) const {
  const Place& p = At(places_, place);
  if (placeAppearFlag_ && p.appearValue == 0) return 0;
  if (selectFlag_ && p.selectValue == 0) return 0;
  if (charaFlag_ && charaOnlyFlag_ && p.charaValue < 1) return 0;
  return 1;
}

Point CSelectPlace::GetAreaPosition(int32_t place) const { return At(places_, place).area; }

Point CSelectPlace::GetCharaPosition(int32_t place) const {
  const Place& p = At(places_, place);
  return {p.area.x + p.charaOffset.x, p.area.y + p.charaOffset.y};
}

void CSelectPlace::Init() {
  LoadBackgroundPicture();
  if (charaFlag_ && allCharaFlag_) LoadSystemPicture(sparePicture_, allCharaName_.c_str());
  game_->ResetOptionButton();
  for (int32_t i = 0; i < placeNumber_; ++i) {
    Place& p = places_[size_t(i)];
    if (placeAppearFlag_) p.appearValue = game_->GetVariable(p.appearVariable);
    if (selectFlag_) p.selectValue = game_->GetVariable(p.selectVariable);
    if (charaFlag_) {
      // Drops the value of an earlier visit. A place that is not shown or not selectable keeps -1,
      // so no character is drawn there and no picture is loaded for it.
      p.charaValue = -1;
      if ((!placeAppearFlag_ || p.appearValue != 0) && (!selectFlag_ || p.selectValue != 0)) {
        p.charaValue = game_->GetVariable(p.charaVariable);
        // A character without its picture shows nothing at the place.
        if (p.charaValue > 0 && !allCharaFlag_) {
          CPicture* picture = charaPictures_[size_t(i)].get();
          // The picture object lives on between visits, so without the release an earlier
          // character could remain when the new file fails to load. The file name is the base name
          // followed by the character number.
          if (!LoadSystemPicture(picture, (charaBaseName_ + std::to_string(p.charaValue)).c_str()))
            picture->Release();
        }
      }
    }
    // Comes after the three values above, since the result depends on them.
    p.enabled = IsPlaceEnabled(i);
  }
  for (int32_t i = 0; i < placeNumber_; ++i) {
    const Place& p = places_[size_t(i)];
    LoadSystemPicture(buttons_->GetPicture(i), buttons_->GetFileName(i));
    const bool shown = !placeAppearFlag_ || p.appearValue != 0;
    buttons_->SetShown(i, shown);
    if (shown) buttons_->SetEnabled(i, p.enabled);
  }
  buttons_->Reset();
  animation_.ResetCounter();
  chosen_ = -1;
}

// The option button goes before the places, and the shortcut keys are looked at when no place was
// picked. A result that is not a pick decodes to a negative number and lets the frame go on.
int32_t CSelectPlace::Calc() {
  if (auto r = CalcOptionButton(false)) return *r;
  const int32_t result = buttons_->CalcIfEnabled(inputState_);
  if (result != kButtonNothing) {
    const int32_t place = DecodeButtonResult2(result);
    if (place >= 0) {
      chosen_ = place;
      resumeFlag_ = 1;
      return EndMode(-1);
    }
  }
  if (auto r = CalcShortcutKeys()) return *r;
  return -1;
}

void CSelectPlace::ApplyAnswer() { game_->SetVariable(placeVariable_, chosen_ + 1); }

// charaPrintUpper_ puts the characters over or under the buttons. One of the two calls runs at
// most, which also keeps the animation to one step per print.
int32_t CSelectPlace::Print() {
  RequestFullUpdate();
  PrintBackground();
  BeforePrintButtons();
  if (charaFlag_ && !charaPrintUpper_) PrintCharacters();
  buttons_->Print();
  if (charaFlag_ && charaPrintUpper_) PrintCharacters();
  AfterPrintButtons();
  game_->RequestOptionButtonPrint();
  return -1;
}

// All places share one animation, stepped before the loop, so the characters move in the same
// rhythm however many are shown.
void CSelectPlace::PrintCharacters() {
  animation_.Step();
  for (int32_t i = 0; i < placeNumber_; ++i) {
    const Place& p = places_[size_t(i)];
    if (p.enabled && p.charaValue >= 1) PrintCharacter(p, i);
  }
}

// With all characters in one picture, character c is column c - 1 and the
// frames run down; a place's own picture has its frames side by side.
void CSelectPlace::PrintCharacter(const Place& place, int32_t index) {
  CPicture* picture = allCharaFlag_ ? sparePicture_ : charaPictures_[size_t(index)].get();
  if (!picture) return;
  const Point at = GetCharaPosition(index);
  const int32_t w = charaSizeX_, h = charaSizeY_;
  auto cell = [&](int32_t frame) -> Point {
    // Character 3 at frame 2 with cells of 64 by 80 is at x = 2 * 64 = 128, y = 2 * 80 = 160 in
    // the shared picture. In the place's own picture frame 2 is at 128, 0.
    if (allCharaFlag_) return {CellCoordinate(w, int64_t(place.charaValue) - 1), CellCoordinate(h, frame)};
    return {CellCoordinate(w, frame), 0};
  };
  const Point now = cell(animation_.GetFrame()), next = cell(animation_.GetNextFrame());
  const int32_t percent = animation_.GetPercent();
  // percent is the current frame's share. At 100 that frame is drawn alone, at 0 the next one
  // alone, and in between the two are mixed.
  if (percent == 100)
    picture->BltRect(at.x, at.y, now.x, now.y, w, h, 1);
  else if (percent == 0)
    picture->BltRect(at.x, at.y, next.x, next.y, w, h, 1);
  else
    picture->BltCrossFade(at.x, at.y, now.x, now.y, w, h, percent, 100 - percent, picture, next.x, next.y);
}
