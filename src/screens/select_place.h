// The place selection screen (mode 22, section "SelectPlace"), opened by a
// script: a background map with one button per place. Script variables
// decide for each place whether it is shown, whether it may be chosen and
// which character stands there, drawn animated at the place. A click on a
// place writes its number (1-based) into a script variable and resumes the
// script; the option button and the shortcut keys leave it paused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "screens/picture_slots.h"
#include "screens/script_called_screen.h"
#include "ui/cursor_animation.h"
#include "ui/point.h"

class CButtonGroup;

class CSelectPlace : public CScriptCalledScreen<> {
 public:
  // A place's button index travels in the seven value bits of a result word.
  static constexpr int32_t kMaxPlaces = 127;

  explicit CSelectPlace(CCommonGame* game);
  ~CSelectPlace() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  int32_t PrintForCapture() override { return Print(); }
  virtual void Release();
  // Hooks around the buttons' drawing, for screens built on this one.
  virtual void BeforePrintButtons() {}
  virtual void AfterPrintButtons() {}
  virtual void PrintCharacters();

  int IsPlaceEnabled(int32_t place) const;
  Point GetAreaPosition(int32_t place) const;
  Point GetCharaPosition(int32_t place) const;
  // The picture for the next place's button: a layer buffer, then the pool.
  CPicture* NextButtonPicture() { return buttonPictures_.Next(); }

  int32_t GetPlaceNumber() const { return placeNumber_; }
  int32_t GetChosenPlace() const { return chosen_; }
  int32_t GetPlaceVariable() const { return placeVariable_; }
  int32_t GetCharaValue(int32_t place) const { return At(places_, place).charaValue; }
  int IsEnabledFlag(int32_t place) const { return At(places_, place).enabled; }
  CButtonGroup* GetButtons() const { return buttons_.get(); }
  CPicture* GetCharaPicture(int32_t place) const {
    return place >= 0 && place < int32_t(charaPictures_.size()) ? charaPictures_[size_t(place)].get() : nullptr;
  }
  const CCursorAnimation& GetAnimation() const { return animation_; }

 protected:
  void ApplyAnswer() override;

 private:
  struct Place {
    int32_t appearVariable = -1, appearValue = 0;
    int32_t selectVariable = -1, selectValue = 0;
    int32_t charaVariable = -1, charaValue = -1;
    int32_t enabled = 0;
    Point area{}, charaOffset{};
  };
  static const Place& At(const std::vector<Place>& places, int32_t i) {
    static const Place none;
    return i >= 0 && i < int32_t(places.size()) ? places[size_t(i)] : none;
  }
  void ReadSettings();
  int32_t VariableOf(const char* key);
  void PrintCharacter(const Place& place, int32_t index);

  int32_t placeNumber_ = 1, placeAppearFlag_ = 0, charaFlag_ = 0, charaOnlyFlag_ = 1, charaPrintUpper_ = 1;
  int32_t selectFlag_ = 0, allCharaFlag_ = 0, charaCustomFlag_ = 0;
  int32_t placeVariable_ = -1;
  std::vector<Place> places_;
  std::vector<std::unique_ptr<CPicture>> charaPictures_;
  Point charaOffset_{};
  int32_t charaSizeX_ = 32, charaSizeY_ = 32;
  int32_t animePattern_ = 1, animeSpeed_ = 1, animeType_ = 1;
  CCursorAnimation animation_;
  std::string charaBaseName_ = "ta_chara", allCharaName_ = "ta_allchara";
  std::unique_ptr<CButtonGroup> buttons_;
  CPictureSlots buttonPictures_;
  int32_t chosen_ = -1;
};
