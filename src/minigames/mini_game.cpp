/*
 * Reads all settings in the constructor, sets up each visit in Init and then runs it frame by
 * frame through Calc and Print. Init settles the current game, fills the shared buffer pictures
 * and hands them to the manager before it starts the game. While description pages remain, Calc
 * and Print return early and the game waits behind them. The index current_ picks both the
 * manager's game and the entry of areas_, so games and check areas must be configured in the same
 * order. Leave ends the visit, and OnFinish gives control back to a calling script.
 */
#include "minigames/mini_game.h"

#include <cstdio>
#include <cstring>

#include "base/ascii.h"
#include "base/random.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "minigames/mini_game_manager.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "ui/button.h"
#include "ui/mouse_state.h"
#include "ui/picture_pool.h"

namespace {

// These begin the setting keys, as in "trumpPicFileName", and stand in the order of the manager's
// Kind values because the loop index is used as the kind.
constexpr const char* kKindNames[CMiniGameManager::kKindCount] = {"trump", "mahjon", "panel", "number",
                                                                  "arrow", "shogi",  "go"};

// A null text matches nothing, and a text that ends before the prefix does fails too: "EV01"
// starts with "ev", "e" does not.
bool StartsWithNoCase(const char* text, const char* prefix) {
  if (!text) return false;
  for (; *prefix; ++text, ++prefix)
    if (!*text || base::AsciiLower(*text) != base::AsciiLower(*prefix)) return false;
  return true;
}

// The folder of a CG picture, from the first two letters of its name.
const char* FolderOf(const std::string& name) {
  if (StartsWithNoCase(name.c_str(), "ev")) return "ev";
  if (StartsWithNoCase(name.c_str(), "bg")) return "bg";
  if (StartsWithNoCase(name.c_str(), "ta")) return "ta";
  return "sys";
}

}  // namespace

// The settings section has to be loaded first, since all later reads go to it. The manager must
// exist before ReadSettings, which asks it for default cell sizes and adds the games to it.
CMiniGame::CMiniGame(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kMiniGame;
  LoadSettings("miniGame", 128);
  LoadBackScriptSettings();
  LoadMusicSettings();
  LoadFadeSettings();
  const char* text = nullptr;
  GetSettingInt(&sabunOk_, "sabunOkFlag");
  if (GetSettingString(&text, "noCGFileName") && text) noCGFileName_ = text;
  if (GetSettingString(&text, "congraFileName") && text) congraFileName_ = text;
  // A failed load still leaves a picture of 128 x 32, so the bounce limits and the update
  // rectangle have a real size.
  if (!LoadSystemPicture(&congra_, congraFileName_.c_str()) || !congra_.IsLoaded()) congra_.Resize(128, 32);
  bounceX_ = game->GetScreenWidth() / 2;
  bounceY_ = game->GetScreenHeight() / 2;
  manager_ = std::make_unique<CMiniGameManager>(inputState_, kCapacity);
  ReadSettings();
}

CMiniGame::~CMiniGame() { Release(); }

// Init, Calc and Print use the manager and the exit button without a check, so none of them may
// run after this.
void CMiniGame::Release() {
  exitUnder_.reset();
  exitButton_.reset();
  manager_.reset();
  areas_.clear();
  congra_.Release();
  candidates_.clear();
}

void CMiniGame::ReadSettings() {
  char key[96];
  sounds_.fill(-1);
  for (int32_t i = 0; i < CMiniGameManager::kSoundCount; ++i) {
    std::snprintf(key, sizeof key, "miniGame%sSound", CMiniGameManager::GetSoundName(i));
    GetSettingInt(&sounds_[size_t(i)], key);
    // Sound settings count from 1, so zero and negative values both become -1, which Calc takes as
    // silence.
    if (sounds_[size_t(i)] <= 0) sounds_[size_t(i)] = -1;
  }
  for (int32_t kind = 0; kind < CMiniGameManager::kKindCount; ++kind) {
    const char* name = nullptr;
    std::snprintf(key, sizeof key, "%sPicFileName", kKindNames[kind]);
    // A kind without a file name keeps its default cell size and an empty name, which
    // LoadKindPictures skips.
    if (!GetSettingString(&name, key) || !name) continue;
    CellSize size = manager_->GetKindCellSize(kind);
    std::snprintf(key, sizeof key, "%sPicSizeX", kKindNames[kind]);
    GetSettingInt(&size.width, key);
    std::snprintf(key, sizeof key, "%sPicSizeY", kKindNames[kind]);
    GetSettingInt(&size.height, key);
    // Cells are cut from the picture by these sizes.
    size.width = size.width < 1 ? 1 : size.width > kMaxPictureSide ? kMaxPictureSide : size.width;
    size.height = size.height < 1 ? 1 : size.height > kMaxPictureSide ? kMaxPictureSide : size.height;
    manager_->SetKindCellSize(kind, size.width, size.height);
    kindNames_[size_t(kind)] = name;
  }
  int32_t games = 0;
  GetSettingInt(&games, "addMiniGame");
  for (int32_t n = 1; n <= games && n <= kCapacity; ++n) {
    int32_t type = -1;
    std::snprintf(key, sizeof key, "miniGame%d", n);
    GetSettingInt(&type, key);
    // The setting counts types from 1: a value of 8 makes type 7, golf. A missing or refused entry
    // adds no game and moves the later games down one index, while the areas keep their places, so
    // the numbering should have no gaps.
    if (type > 0) AddGame(type - 1);
  }
  int32_t count = 0;
  GetSettingInt(&count, "miniGameCheckNumber");
  count = count < 0 ? 0 : count > kCapacity ? kCapacity : count;
  Area previous;
  for (int32_t n = 1; n <= count; ++n) {
    // An area starts as a copy of the one before, so mode, y and size carry over when not set, and
    // x defaults to the right edge of the previous area: after x 10 and width 16 the next begins
    // at 26. Variables and pages belong to one area and are reset.
    Area a = previous;
    if (n > 1) a.x = previous.x + previous.width;
    a.checkVar = a.setVar = -1;
    a.setType = 1;
    a.descNames.clear();
    std::snprintf(key, sizeof key, "miniGameCheckMode%d", n);
    GetSettingMode(key, &a.mode);
    std::snprintf(key, sizeof key, "miniGameCheckX%d", n);
    GetSettingInt(&a.x, key);
    std::snprintf(key, sizeof key, "miniGameCheckY%d", n);
    GetSettingInt(&a.y, key);
    std::snprintf(key, sizeof key, "miniGameCheckSizeX%d", n);
    GetSettingInt(&a.width, key);
    std::snprintf(key, sizeof key, "miniGameCheckSizeY%d", n);
    GetSettingInt(&a.height, key);
    const char* name = nullptr;
    std::snprintf(key, sizeof key, "checkVarName%d", n);
    if (GetSettingString(&name, key) && name) a.checkVar = game_->GetVariableNumber(name);
    std::snprintf(key, sizeof key, "setVarName%d", n);
    if (GetSettingString(&name, key) && name) {
      a.setVar = game_->GetVariableNumber(name);
      if (a.setVar >= 0) {
        std::snprintf(key, sizeof key, "setVarType%d", n);
        GetSettingInt(&a.setType, key);
      }
    }
    int32_t pages = 0;
    std::snprintf(key, sizeof key, "miniGameDescNumber%d", n);
    GetSettingInt(&pages, key);
    pages = pages < 0 ? 0 : pages > 64 ? 64 : pages;
    // Each counted page gets an entry even without a name of its own, so descNames always has
    // exactly the clamped number of pages.
    for (int32_t m = 1; m <= pages; ++m) {
      std::string page = "bg_desc";
      std::snprintf(key, sizeof key, "miniGameDescFileName%d_%d", n, m);
      if (GetSettingString(&name, key) && name) page = name;
      a.descNames.push_back(page);
    }
    areas_.push_back(a);
    previous = a;
  }
  GetSettingInt(&exitX_, "exitPrintX");
  GetSettingInt(&exitY_, "exitPrintY");
  exitButton_ = std::make_unique<CButton>(settings_.GetTable(), "exit", nullptr);
  exitButton_->SetPosition(exitX_, exitY_);
  exitUnder_ = std::make_unique<CWorkPicturePool>();
}

int CMiniGame::AddGame(int32_t type) { return manager_ ? manager_->AddGame(type) : 0; }

// Areas are tried in the order of the settings, so the earlier one wins where two overlap. A
// checkVar of -1 means no condition; otherwise the area is off while its variable is 0.
int32_t CMiniGame::HitCheckArea(int32_t mode) {
  const Point at = mouseState_ ? mouseState_->GetPosition() : Point{-1, -1};
  for (size_t i = 0; i < areas_.size(); ++i) {
    const Area& a = areas_[i];
    if (a.mode != mode) continue;
    if (a.checkVar != -1 && game_->GetVariable(a.checkVar) == 0) continue;
    // The 64-bit difference can't overflow for extreme settings. The right and bottom edges are
    // outside: x 10 with width 16 covers 10 to 25.
    const int64_t dx = int64_t(at.x) - a.x, dy = int64_t(at.y) - a.y;
    if (dx >= 0 && dx < a.width && dy >= 0 && dy < a.height) return int32_t(i);
  }
  return -1;
}

// Must come before Init, which reads both fields. Game 3 of the script becomes index 2; a value of
// 0 gives -1, which is no game at all.
void CMiniGame::SetCallParameters(int32_t count, const int32_t* values) {
  scriptCalled_ = 1;
  scriptGame_ = (count > 0 && values ? values[0] : 1) - 1;
}

// Null is a normal answer: a game without an area still runs, with no description pages and no
// variable to change.
const CMiniGame::Area* CMiniGame::CurrentArea() const {
  return current_ >= 0 && current_ < int32_t(areas_.size()) ? &areas_[size_t(current_)] : nullptr;
}

// Rebuilt on each visit, so newly seen CGs join in. List 2, entry 15 is stored as 2015 and
// PickPictures splits it again by 1000, which works for entries below 1000.
void CMiniGame::CollectCandidates() {
  candidates_.clear();
  const int32_t lists = game_->GetCGListCount();
  for (int32_t i = 0; i < lists; ++i) {
    const int32_t n = game_->GetCGCount(i);
    for (int32_t j = 0; j < n; ++j) {
      if (!game_->IsCGSeen(i, j)) continue;
      const char* raw = game_->GetCGFileName(i, j, 0);
      if (raw && raw[0] == '@' && !sabunOk_) continue;
      if (StartsWithNoCase(game_->GetCGFileName(i, j, 1), "ta")) continue;
      candidates_.push_back(i * 1000 + j);
    }
  }
}

// Both draws are random, but a second draw equal to the first moves on to the next candidate,
// wrapping at the end: with five candidates and 4 drawn twice, the second becomes 0.
void CMiniGame::PickPictures() {
  const int32_t n = int32_t(candidates_.size());
  int32_t first = -1;
  for (int k = 0; k < 2; ++k) {
    std::string name = noCGFileName_;
    picked_[size_t(k)].clear();
    // Without a candidate there is nothing to draw from (and nothing to divide by).
    if (n > 0) {
      int32_t r = base::Rand() % n;
      if (k == 1 && r == first) r = (r + 1) % n;
      if (k == 0) first = r;
      const int32_t c = candidates_[size_t(r)];
      if (const char* plain = game_->GetCGFileName(c / 1000, c % 1000, 1)) name = plain;
      picked_[size_t(k)] = name;
    }
    const std::string path = std::string(FolderOf(name)) + "\\" + name;
    if (CPicture* picture = game_->GetBufferPicture(k)) picture->LoadDWQ(path.c_str(), 0);
  }
  // With fewer than two candidates both buffers would hold the same picture, so the second is
  // replaced by a plain coloured one, painted on the screen and captured from there.
  if (n < 2) {
    if (CPicture* picture = game_->GetBufferPicture(1)) {
      picture->Resize(GetScreenWidth(), GetScreenHeight());
      FillRect(0, 0, GetScreenWidth(), GetScreenHeight(), 0, 64, 128);
      picture->CaptureScreen();
      picture->ForgetName();
    }
  }
}

void CMiniGame::LoadDescPage() {
  const Area* area = CurrentArea();
  if (area && descPage_ < descCount_ && backgroundPicture_)
    LoadSystemPicture(backgroundPicture_, area->descNames[size_t(descPage_)].c_str());
  // Requested even when no page is left to load, because the game must then repaint the screen
  // over the last page.
  game_->RequestFullScreenUpdate();
}

void CMiniGame::LoadKindPictures() {
  for (int32_t kind = 0; kind < CMiniGameManager::kKindCount; ++kind) {
    // A picture already handed over is kept for later visits; one that came back null is asked for
    // again next time.
    if (kindNames_[size_t(kind)].empty() || manager_->GetKindPicture(kind)) continue;
    CPicture* picture = game_->GetCachedPicture(kindNames_[size_t(kind)].c_str(), 0);
    manager_->SetKindPicture(kind, picture);
    // Thirteen cards side by side need 13 cell widths, 1248 pixels at the default 96; a narrower
    // sheet must be laid out differently, and the games learn it from this flag.
    if (kind == CMiniGameManager::kTrump && picture &&
        picture->GetWidth() < 13 * manager_->GetKindCellSize(kind).width)
      manager_->SetNarrowCardSheet(1);
  }
}

void CMiniGame::Init() {
  LoadKindPictures();
  setVarDone_ = 0;
  current_ = scriptCalled_ ? scriptGame_ : game_->GetMiniGameArea();
  bounceX_ = GetScreenWidth() / 2;
  bounceY_ = GetScreenHeight() / 2;
  bounceVX_ = 4;
  bounceVY_ = 0;
  CollectCandidates();
  PickPictures();
  if (CPicture* picture = GetPoolPicture(0)) {
    if (const char* name = exitButton_->GetFileName()) LoadSystemPicture(picture, name);
    exitButton_->SetPicture(picture);
  }
  exitButton_->Reset();
  exitUnder_->DiscardAll();
  // The button's size is taken after its picture is set, as the saved area must cover the whole
  // button.
  exitUnder_->Reserve(0, exitButton_->GetWidth(), exitButton_->GetHeight());
  for (int k = 0; k < 3; ++k) manager_->SetPicture(game_->GetBufferPicture(k), k);
  manager_->SetScreenPictures(backgroundPicture_, sparePicture_);
  manager_->SetCurrent(current_);
  // Start passes the pictures and the current index on to the game, so they are set above. The
  // game is thus ready before the first description page shows.
  manager_->Start();
  descPage_ = 0;
  const Area* area = CurrentArea();
  descCount_ = area ? int32_t(area->descNames.size()) : 0;
  if (descCount_ > 0) LoadDescPage();
}

void CMiniGame::StepBounce() {
  const int32_t W = GetScreenWidth(), H = GetScreenHeight();
  const int32_t w = congra_.GetWidth(), h = congra_.GetHeight();
  bounceX_ += bounceVX_;
  if (bounceX_ < 0) {
    bounceX_ = 0;
    bounceVX_ = base::Rand() % 10 + 3;
  } else if (bounceX_ > W - w) {
    bounceX_ = W - w;
    bounceVX_ = -(base::Rand() % 10) - 3;
  }
  // Gravity adds 2 to the downward speed in each frame.
  bounceVY_ += 2;
  bounceY_ += bounceVY_;
  if (bounceY_ < 0) {
    bounceY_ = 0;
    bounceVY_ = 1;
  }
  if (bounceY_ > H - h) {
    bounceY_ = H - h;
    // The floor keeps 70 to 99 percent of the speed: 40 at 80 percent rebounds with 32. Below 10
    // the picture would come to rest, so it gets a new kick of 20 to 69.
    bounceVY_ = (base::Rand() % 30 + 70) * bounceVY_ / 100;
    if (bounceVY_ < 10) bounceVY_ = base::Rand() % 50 + 20;
    bounceVY_ = -bounceVY_;
  }
}

void CMiniGame::ApplyClearAction() {
  const Area* area = CurrentArea();
  if (!area || area->setVar < 0) return;
  switch (area->setType) {
    case 1: game_->SetVariable(area->setVar, 1); break;
    case 2: game_->SetVariable(area->setVar, game_->GetVariable(area->setVar) + 1); break;
    case 3: {
      // Type 3 gathers cleared games as bits of one variable: index 2 adds 4, turning 1 into 5. A
      // shift by 32 or more is undefined, so such indices add no bit.
      const uint32_t bit = current_ < 32 ? 1u << current_ : 0u;
      game_->SetVariable(area->setVar, int32_t(uint32_t(game_->GetVariable(area->setVar)) | bit));
      break;
    }
    default: break;
  }
}

int32_t CMiniGame::Leave() {
  if (!scriptCalled_) return EndMode(returnMode_);
  // Tells OnFinish that this visit came from a script and that the script has to go on.
  resumeFlag_ = 1;
  return EndMode(-1);
}

void CMiniGame::OnFinish() {
  if (!resumeFlag_) return;
  resumeFlag_ = 0;
  // Without this the next ordinary visit would start the script's game again.
  scriptCalled_ = 0;
  game_->SetScriptRunFlag(1);
}

int32_t CMiniGame::Calc() {
  if (descPage_ < descCount_) {
    if (mouseState_ && mouseState_->IsTriggered(CMouseState::kLeft)) {
      ++descPage_;
      LoadDescPage();
    }
    // The click that turns the last page ends the frame here, so it can't also count as a move in
    // the game.
    return -1;
  }
  if (DecodeButtonResult3(exitButton_->Calc(inputState_)) == 0) return Leave();
  if (manager_->Calc() != -1) return Leave();
  if (manager_->IsCleared()) {
    StepBounce();
    // The game stays cleared for many frames, but the variable may change once per visit;
    // otherwise type 2 would count up in every frame.
    if (!setVarDone_) {
      setVarDone_ = 1;
      ApplyClearAction();
    }
  }
  const int32_t request = manager_->GetSoundRequest();
  // The stored number is one-based, so a setting of 5 plays sound 4.
  if (request >= 0 && request < 16 && sounds_[size_t(request)] > 0)
    game_->PlaySystemSound(sounds_[size_t(request)] - 1, 0);
  return -1;
}

int32_t CMiniGame::Print() {
  if (descPage_ < descCount_) {
    if (IsFullUpdate() && backgroundPicture_) backgroundPicture_->Blt(0, 0, 0);
    return -1;
  }
  // Last frame's button is taken off before the game draws. The area is saved again after
  // everything else and before the button, so the saved copy never contains the button itself.
  exitUnder_->Restore(0);
  manager_->Print();
  if (manager_->IsCleared()) {
    congra_.Blt(bounceX_, bounceY_, 1);
    AddUpdateRect(bounceX_, bounceY_, congra_.GetWidth(), congra_.GetHeight());
  }
  exitUnder_->Save(0, exitX_, exitY_);
  exitButton_->Print();
  return -1;
}
