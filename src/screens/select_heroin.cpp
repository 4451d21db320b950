/*
 * Runs a script's heroine choice as a ring of pictures that turns one place at a time. The
 * constructor reads the settings and script variable numbers; Init turns the variables' current
 * values into a dense candidate list and loads one picture per candidate. Calc either advances a
 * running turn or polls the buttons in a fixed order, and Print draws the ring from the same turn
 * state. Candidate indices (current_, the pictures) and heroine slots (the variables, the game's
 * selection) are different numbers, and candidates_ maps the first to the second.
 */
#include "screens/select_heroin.h"

#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "text/text_table.h"
#include "ui/button.h"
#include "ui/button_result.h"
#include "ui/button_settings.h"
#include "ui/picture_pool.h"
#include "ui/up_down_buttons.h"

namespace {

constexpr int32_t kNextPoolPicture = 3, kOkPoolPicture = 4;
// Settings are held where the ring's arithmetic stays defined.
constexpr int32_t kSettingLimit = 1 << 20;

int32_t Held(int32_t v) { return std::clamp(v, -kSettingLimit, kSettingLimit); }

// Candidate pictures 0-9 borrow the layer buffers 6-15, pictures 10 and 11 the buffers 2 and 3.
int32_t BorrowedBuffer(int32_t picture) { return picture < 10 ? picture + 6 : picture - 8; }

}  // namespace

CSelectHeroin::CSelectHeroin(CCommonGame* game) : CScriptCalledScreen<>(game) {
  ownMode_ = mode::kSelectHeroin;
  names_ = std::make_unique<CTextTable>();
  names_->Load("kel\\heroin.xtx", 0);
  LoadSettings("SelectHeroin", 128);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();

  int32_t nextFlag = 0, okFlag = 1;
  GetSettingInt(&nextFlag, "nextButtonFlag");
  GetSettingInt(&okFlag, "okButtonFlag");
  auto makeButton = [&](const char* prefix, int32_t poolPicture, std::unique_ptr<CButtonSettings>* settings,
                        std::unique_ptr<CButton>* button) {
    *settings = std::make_unique<CButtonSettings>(settings_.GetTable(), prefix, nullptr, nullptr);
    *button = std::make_unique<CButton>();
    (*settings)->Apply(button->get());
    (*button)->SetPicture(GetPoolPicture(poolPicture));
  };
  // A button whose flag is 0 stays null, so each use of these pointers tests them first.
  if (nextFlag) makeButton("next", kNextPoolPicture, &nextSettings_, &nextButton_);
  if (okFlag) makeButton("ok", kOkPoolPicture, &okSettings_, &okButton_);

  GetSettingInt(&createBufferFlag_, "createBufferFlag");
  GetSettingInt(&heroinPrintMax_, "heroinPrintMax");
  // The per-heroine arrays have kMaxHeroines elements, and the loops below run to this value, so
  // it is held before the first of them and before ReadVariables.
  heroinPrintMax_ = std::clamp(heroinPrintMax_, 0, kMaxHeroines);
  for (int32_t i = 0; i < heroinPrintMax_; ++i) {
    // heroinePictures_ is the view the drawing uses and owns nothing; only pictures created here
    // are also held in ownPictures_ and freed by Release.
    if (createBufferFlag_) {
      ownPictures_[size_t(i)] = std::make_unique<CPicture>();
      heroinePictures_[size_t(i)] = ownPictures_[size_t(i)].get();
    } else {
      heroinePictures_[size_t(i)] = game->GetBufferPicture(BorrowedBuffer(i));
    }
  }
  ReadVariables();

  GetSettingInt(&minTurnNumber_, "minTurnNumber");
  GetSettingInt(&ring_.turnFrame, "turnFrame");
  GetSettingInt(&ring_.percent1, "percent1");
  GetSettingInt(&ring_.percent2, "percent2");
  GetSettingInt(&ring_.circleX, "circleX");
  GetSettingInt(&ring_.circleY, "circleY");
  GetSettingInt(&ring_.deltaAngle, "deltaAngle");
  // Every frame of a turn divides by its length.
  ring_.turnFrame = std::clamp(ring_.turnFrame, 1, kSettingLimit);
  for (int32_t* v : {&ring_.percent1, &ring_.percent2, &ring_.circleX, &ring_.circleY, &ring_.deltaAngle})
    *v = Held(*v);
  backgroundFileName_ = "bg_selectheroin";
  const char* text = nullptr;
  if (GetSettingString(&text, "filenameBG") && text) backgroundFileName_ = text;
  if (GetSettingString(&text, "filenamePlate") && text) filenamePlate_ = text;
  GetSettingInt(&plateX_, "plateX");
  GetSettingInt(&plateY_, "plateY");

  CreateUpDownButtons();
  LoadMusicSettings();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

// The names are read into one holder: a missing key leaves the name read
// before it in force, and before any name there is no variable.
void CSelectHeroin::ReadVariables() {
  std::string name;
  bool named = false;
  auto next = [&](const char* key) {
    const char* text = nullptr;
    // If heroinVarName1 is "a" and heroinVarName2 is missing, slots 0 and 1 share the number of
    // "a". The order of the calls below therefore matters: the next and return variables fall back
    // on the last name read before them.
    if (GetSettingString(&text, key) && text) name = text, named = true;
    return named ? game_->GetVariableNumber(name.c_str()) : -1;
  };
  heroineVariables_.fill(-1);
  for (int32_t n = 1; n <= heroinPrintMax_; ++n) {
    const std::string key = "heroinVarName" + std::to_string(n);
    heroineVariables_[size_t(n - 1)] = next(key.c_str());
  }
  nextVariable_ = next("nextButtonVarName");
  returnVariable_ = next("returnVarName");
}

CSelectHeroin::~CSelectHeroin() { Release(); }

void CSelectHeroin::Release() {
  okButton_.reset();
  nextButton_.reset();
  okSettings_.reset();
  nextSettings_.reset();
  for (auto& picture : ownPictures_) picture.reset();
  // Borrowed buffers are only forgotten here, not released. The null pointers also make
  // LoadHeroinePicture return before it touches names_, which is gone after this.
  heroinePictures_.fill(nullptr);
  platePicture_.Release();
  names_.reset();
}

void CSelectHeroin::Init() {
  game_->ResetFrameTime();
  candidateCount_ = 0;
  nextShown_ = game_->GetVariable(nextVariable_) != 0 ? 1 : 0;
  // Slots without a variable or with a value of 0 or below are skipped, so candidates close up.
  // Values 0, 2, 1, 3 give candidates 1, 2, 3 with variants 1, 0, 2.
  for (int32_t s = 0; s < heroinPrintMax_; ++s) {
    if (heroineVariables_[size_t(s)] == -1) continue;
    const int32_t v = game_->GetVariable(heroineVariables_[size_t(s)]);
    if (v <= 0) continue;
    candidates_[size_t(candidateCount_)] = s;
    variants_[size_t(candidateCount_)] = v - 1;
    ++candidateCount_;
  }
  ReloadUpDownButtonPictures();
  PlaceUpDownButtons();
  if (upDownButtons_) {
    upDownButtons_->SetPageMax(kPageCount);
    upDownButtons_->SetPage(kRestPage);
  }
  // Pictures are indexed by candidate and not by slot, so they can be loaded only once the list
  // above is complete.
  for (int32_t i = 0; i < candidateCount_; ++i) LoadHeroinePicture(i);
  if (!filenamePlate_.empty()) LoadSystemPicture(&platePicture_, filenamePlate_.c_str());
  LoadBackgroundPicture();
  for (CButton* button : {okButton_.get(), nextButton_.get()})
    if (button) LoadSystemPicture(button->GetPicture(), button->GetFileName());
  current_ = FindSelectedHeroine();
  turnDirection_ = 0;
  turnCounter_ = 0;
  ResetControls();
}

// The name of slot s in variant v is token v x heroinPrintMax + s of the
// table; a variant beyond the table's rows (a variable from a save, say)
// has no name and shows nothing.
void CSelectHeroin::LoadHeroinePicture(int32_t i) {
  CPicture* picture = heroinePictures_[size_t(i)];
  if (!picture) return;
  // With heroinPrintMax 4, slot 2 in variant 1 is token 6. The product is taken in 64 bits, so a
  // huge variable value cannot wrap around and pass the count test.
  const int64_t token = int64_t(variants_[size_t(i)]) * heroinPrintMax_ + candidates_[size_t(i)];
  const char* name = token < names_->GetCount() ? names_->GetToken(int32_t(token)) : nullptr;
  if (!name) {
    picture->Release();
    return;
  }
  if (!picture->LoadDWQ((std::string("ta\\") + name).c_str())) picture->Release();
}

void CSelectHeroin::SetReturnValue(int32_t n) {
  // A number beyond the candidates leaves the variable as it was. With candidates 1 and 3, n = 2
  // writes 4, the slot counted from 1.
  if (n > candidateCount_) return;
  game_->SetVariable(returnVariable_, n <= 0 ? 1 : candidates_[size_t(n - 1)] + 1);
}

int32_t CSelectHeroin::FindSelectedHeroine() const {
  // The game keeps a slot, so the same heroine is found again even when other candidates have come
  // or gone since.
  const int32_t selected = game_->GetSelectedHeroine();
  for (int32_t i = 0; i < candidateCount_; ++i)
    if (candidates_[size_t(i)] == selected) return i;
  return 0;
}

void CSelectHeroin::SetSelectedHeroine(int32_t index) {
  if (index >= 0 && index < candidateCount_) game_->SetSelectedHeroine(candidates_[size_t(index)]);
}

void CSelectHeroin::ResetControls() {
  if (upDownButtons_) {
    upDownButtons_->SetPage(kRestPage);
    upDownButtons_->Reset();
  }
  if (nextButton_) nextButton_->Reset();
  if (okButton_) okButton_->Reset();
}

std::optional<int32_t> CSelectHeroin::CalcAnswerButton(CButton* button, int32_t returnValue) {
  if (!button) return std::nullopt;
  const int32_t r = button->Calc(inputState_);
  if (r == kButtonNothing) return std::nullopt;
  // The answer is written straight into the script's variable here, before the screen ends;
  // ApplyAnswer is not needed for it. The flag lets OnFinish restart the script.
  if (DecodeButtonResult(r) >= 0) {
    SetReturnValue(returnValue);
    resumeFlag_ = 1;
    return EndMode(-1);
  }
  const int32_t code = GetButtonResultCode(r);
  if (code == kButtonClicked || code == kButtonAnimating) return -1;
  return std::nullopt;
}

int32_t CSelectHeroin::Calc() {
  // Nothing else runs while the ring turns.
  if (turnDirection_ != 0) {
    // With a turnFrame of 10, nine calls only count and the tenth completes the turn; current_
    // keeps the old place until then.
    if (++turnCounter_ < ring_.turnFrame) return -1;
    // Adding the count keeps the dividend from going negative: from place 0 of 3, a step of -1
    // gives 2.
    current_ = candidateCount_ < 1 ? 0 : (current_ + turnDirection_ + candidateCount_) % candidateCount_;
    // The selection is stored after each turn, so Init brings the same heroine to the front when
    // the player returns from the system menu.
    SetSelectedHeroine(current_);
    turnCounter_ = 0;
    turnDirection_ = 0;
    ResetControls();
    return -1;
  }
  if (auto r = CalcOptionButton(false)) return *r;
  if (CanTurn() && upDownButtons_) {
    const int32_t r = upDownButtons_->Calc(inputState_);
    if (r != kButtonNothing) {
      // Held at page 2, a step up answers page 1 and a step down page 3.
      const int32_t page = DecodeButtonResult3(r);
      if (page >= 0) {
        if (page == kRestPage - 1) turnDirection_ = 1;
        if (page == kRestPage + 1) turnDirection_ = -1;
        turnCounter_ = 0;
        // The pair goes back to the rest page at once, so the next click again reads as one step
        // up or down.
        upDownButtons_->SetPage(kRestPage);
        upDownButtons_->Reset();
      }
      const int32_t code = GetButtonResultCode(r);
      if (code == kButtonClicked || code == kButtonAnimating) return -1;
    }
  }
  if (candidateCount_ > 0) {
    // SetReturnValue counts candidates from 1 and keeps 0 for the next button.
    if (auto r = CalcAnswerButton(okButton_.get(), current_ + 1)) return *r;
  }
  if (nextShown_) {
    if (auto r = CalcAnswerButton(nextButton_.get(), 0)) return *r;
  }
  if (auto r = CalcShortcutKeys()) return *r;
  return -1;
}

int32_t CSelectHeroin::Print() {
  RequestFullUpdate();
  PrintBackground();
  const HeroinRingLayout ring = Layout();
  // Pictures are drawn in the ring's order, not by index, since later ones cover earlier ones.
  for (int32_t j = 0; j < ring.count; ++j) {
    const int32_t i = ring.order[size_t(j)];
    CPicture* picture = heroinePictures_[size_t(i)];
    if (!picture) continue;
    const HeroinRingPlace& p = ring.places[size_t(i)];
    if (p.alpha == 100)
      picture->Blt(p.x, p.y, 1);
    else
      picture->BltTranslucentKeyed(p.x, p.y, 0, 0, 800, 600, p.alpha);
  }
  if (!filenamePlate_.empty()) platePicture_.Blt(plateX_, plateY_, 1);
  if (CanTurn() && upDownButtons_) upDownButtons_->Print(1);
  // The ok and next buttons disappear during a turn, matching Calc, which does not poll them then.
  if (turnDirection_ == 0) {
    if (candidateCount_ > 0 && okButton_) okButton_->Print();
    if (nextShown_ && nextButton_) nextButton_->Print();
  }
  game_->RequestOptionButtonPrint();
  return 0;
}
