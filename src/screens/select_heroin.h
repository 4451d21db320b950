// The heroine selection screen (mode 31, section "SelectHeroin"), opened by
// a script: the heroines whose script variables are above 0 stand as
// full-screen pictures on a ring, the chosen one in front. The up and down
// buttons turn the ring by one place in a short animation; "ok" writes the
// heroine in front into the return variable and resumes the script, and the
// optional "next" button does the same with the value 1. The option button
// and the shortcut keys leave the script paused, as on the choice screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/picture.h"
#include "screens/heroin_ring.h"
#include "screens/script_called_screen.h"

class CButton;
class CButtonSettings;
class CTextTable;

class CSelectHeroin : public CScriptCalledScreen<> {
 public:
  static constexpr int32_t kMaxHeroines = HeroinRingSettings::kMaxCandidates;
  // The page the up/down pair is held at, of five: up steps to page 1, down to 3.
  static constexpr int32_t kRestPage = 2, kPageCount = 5;

  explicit CSelectHeroin(CCommonGame* game);
  ~CSelectHeroin() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  int32_t PrintForCapture() override { return Print(); }
  void Release();

  // n = 0 writes 1 into the return variable; n >= 1 the 1-based heroine slot
  // of candidate n - 1.
  void SetReturnValue(int32_t n);
  // The candidate whose slot is the game's selected heroine; 0 when none is.
  int32_t FindSelectedHeroine() const;
  void SetSelectedHeroine(int32_t index);
  void ResetControls();

  int32_t GetCandidateCount() const { return candidateCount_; }
  int32_t GetCandidate(int32_t i) const { return i >= 0 && i < candidateCount_ ? candidates_[size_t(i)] : -1; }
  int32_t GetVariant(int32_t i) const { return i >= 0 && i < candidateCount_ ? variants_[size_t(i)] : -1; }
  int32_t GetCurrent() const { return current_; }
  int32_t GetTurnDirection() const { return turnDirection_; }
  int32_t GetTurnCounter() const { return turnCounter_; }
  int32_t GetHeroinPrintMax() const { return heroinPrintMax_; }
  int32_t GetHeroineVariable(int32_t slot) const {
    return slot >= 0 && slot < kMaxHeroines ? heroineVariables_[size_t(slot)] : -1;
  }
  int32_t GetNextVariable() const { return nextVariable_; }
  int32_t GetReturnVariable() const { return returnVariable_; }
  int IsNextShown() const { return nextShown_; }
  const HeroinRingSettings& GetRing() const { return ring_; }
  HeroinRingLayout Layout() const {
    return LayOutHeroinRing(ring_, candidateCount_, current_, turnCounter_, turnDirection_);
  }
  // The picture that shows candidate i (null above heroinPrintMax).
  CPicture* GetHeroinePicture(int32_t i) const {
    return i >= 0 && i < kMaxHeroines ? heroinePictures_[size_t(i)] : nullptr;
  }
  CButton* GetOkButton() const { return okButton_.get(); }
  CButton* GetNextButton() const { return nextButton_.get(); }

 private:
  void ReadVariables();
  bool CanTurn() const { return candidateCount_ > 0 && candidateCount_ >= minTurnNumber_; }
  // The calc of the ok or next button: the answer when it was decided, -1
  // while its click animates, nothing otherwise.
  std::optional<int32_t> CalcAnswerButton(CButton* button, int32_t returnValue);
  void LoadHeroinePicture(int32_t i);

  std::unique_ptr<CButtonSettings> okSettings_, nextSettings_;
  std::unique_ptr<CButton> okButton_, nextButton_;
  int32_t createBufferFlag_ = 0, heroinPrintMax_ = 4;
  std::array<CPicture*, kMaxHeroines> heroinePictures_{};
  std::array<std::unique_ptr<CPicture>, kMaxHeroines> ownPictures_;
  CPicture platePicture_;
  int32_t candidateCount_ = 0;
  std::array<int32_t, kMaxHeroines> candidates_{}, variants_{};
  std::array<int32_t, kMaxHeroines> heroineVariables_{};
  int32_t nextVariable_ = -1, returnVariable_ = -1;
  std::string filenamePlate_;
  std::unique_ptr<CTextTable> names_;
  int32_t nextShown_ = 0;
  int32_t current_ = 0;
  int32_t minTurnNumber_ = 1;
  int32_t turnDirection_ = 0, turnCounter_ = 0;
  HeroinRingSettings ring_;
  int32_t plateX_ = 0, plateY_ = 0;
};
