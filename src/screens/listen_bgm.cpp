/*
 * Runs the music room from one table of pieces and one set of settings. The constructor reads both
 * and builds the controls, Init puts the room into its stopped starting state, and then Calc turns
 * a frame's input into transport calls while Print draws the result. The transport methods share
 * selected_, playing_ and state_: the selection can move while another piece keeps playing. They
 * pass their state on through PublishState, which feeds the script variables. The volume found on
 * entering is kept in savedVolume_ and written back on leaving.
 */
#include "screens/listen_bgm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "sound/music_player.h"
#include "text/font_renderer.h"
#include "text/text_writer.h"
#include "ui/back_button.h"
#include "ui/mouse_state.h"
#include "ui/number_display.h"
#include "ui/page_control.h"
#include "ui/picture_pool.h"
#include "ui/restore_rect.h"
#include "ui/slider.h"
#include "ui/two_state_button.h"
#include "ui/up_down_buttons.h"

namespace {

// Token 0 of an entry is the name, 1 the piece handed to the player, 2 and 3 its minutes and
// seconds, 4 the text shown while it is unheard. The remaining three are not read here, but they
// count in the stride.
constexpr int32_t kTokensPerEntry = 8;
// The order must follow the Button enum, whose values index this array, buttons_ and the picture
// numbers in ReadSettings.
constexpr const char* kButtonPrefixes[CListenBGM::kButtons] = {"rew", "play", "ff", "pause", "stop"};
// A name is centred in a field of this many full-width characters.
constexpr int32_t kNameField = 12;
// PrintRow repeats the letter spacing as the literal 2 in its centring, so the two have to change
// together.
constexpr int32_t kLetterSpacing = 2, kLineHeight = 24;
// Rows beyond any screen's height in rows of one pixel.
constexpr int32_t kMaxRows = 4096;
// Positions and sizes are held so that a row's, a digit's or a cursor
// frame's place stays within int32 arithmetic.
constexpr int32_t kPositionLimit = 1 << 20, kSizeLimit = 1 << 12, kMaxPatterns = 1024;

void HoldPosition(int32_t* v) { *v = std::clamp(*v, -kPositionLimit, kPositionLimit); }
void HoldSize(int32_t* v) { *v = std::clamp(*v, 0, kSizeLimit); }

// Counts full-width characters as two bytes each, so 8 bytes give 4 and an odd last byte is
// dropped.
int32_t HalfLength(const std::string& text) { return int32_t(text.size() / 2); }

// A missing token and one that does not begin with a number both give 0.
int32_t Number(const char* token) { return token ? int32_t(std::strtol(token, nullptr, 10)) : 0; }

}  // namespace

CListenBGM::CListenBGM(CCommonGame* game) : CCommonGeneral(game) {
  ownMode_ = mode::kListenBgm;
  LoadSettings("ListenBGM", 256);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  backgroundFileName_ = "bgm_bg";
  ReadSettings();
  // Has to follow ReadSettings, because checkListen, useCannotByList and cannotName decide the
  // text an unheard entry gets.
  ReadEntries();
  // Without a renderer writer_ stays null, and PrintRow then draws the cursor but no names.
  if (CFontRenderer* renderer = game->GetFontRenderer()) writer_ = std::make_unique<CTextWriter>(renderer);
  // The slider works in percent of the span from volumeMin to volumeMax, not in volume units; Init
  // and Calc convert between the two.
  slider_ = std::make_unique<CSlider>(game->GetCachedPicture(s_.volumeName.c_str(), 0), 100, s_.volumeX,
                                      s_.volumeY, s_.volumeW, s_.volumeH, 0, 0, s_.volumeMasked, Background(), 1);
  cursorPicture_ = game->GetCachedPicture(s_.cursorName.c_str(), 0);
  // numbers_ stays null when the track and time display is switched off, which is what Print tests
  // before drawing numbers.
  if (s_.trackAndTime)
    numbers_ = std::make_unique<CNumberDisplay>(game->GetCachedPicture(s_.numberName.c_str(), 0), s_.digitW,
                                                s_.digitH, 2, s_.digitStep, 0, 1, 0);
  cursor_.Set(s_.animePattern, s_.animeSpeed, s_.animeType);
  CreateBackButton();
  CreateUpDownButtons();
  CreateButtonHandler();
  PlaceUpDownButtons();
  LoadFadeSettings();
  LoadEnterExitVoiceSettings();
}

CListenBGM::~CListenBGM() = default;

void CListenBGM::ReadSettings() {
  Settings& s = s_;
  const char* text = nullptr;
  auto readString = [&](const char* key, std::string* out) {
    // The built-in default survives unless the lookup succeeds and yields a text.
    if (GetSettingString(&text, key) && text) *out = text;
  };
  GetSettingInt(&s.playRestart, "playRestartScriptFlag");
  GetSettingInt(&s.stopRestart, "stopRestartScriptFlag");
  GetSettingInt(&s.pauseRestart, "pauseRestartScriptFlag");
  for (int32_t b = 0; b < kButtons; ++b) {
    buttons_[size_t(b)] =
        std::make_unique<CTwoStateButton>(settings_.GetTable(), Background(), kButtonPrefixes[b], nullptr, nullptr);
    // Two consecutive pool pictures belong to a button, one for each look: rewind uses 3 and 4,
    // stop uses 11 and 12.
    buttons_[size_t(b)]->SetPicture(GetPoolPicture(3 + 2 * b), 0);
    buttons_[size_t(b)]->SetPicture(GetPoolPicture(4 + 2 * b), 1);
  }
  readString("fileNameBG", &backgroundFileName_);
  GetSettingInt(&s.volumeMin, "volumeMin");
  GetSettingInt(&s.volumeMax, "volumeMax");
  // The bounds are held to 0..100 separately, so volumeMin may still exceed volumeMax; the
  // conversion in Init allows for that.
  s.volumeMin = std::clamp(s.volumeMin, 0, 100);
  s.volumeMax = std::clamp(s.volumeMax, 0, 100);
  GetSettingInt(&s.rows, "musicPrintNumber");
  s.rows = std::clamp(s.rows, 0, kMaxRows);
  GetSettingInt(&s.checkListen, "checklisten");
  readString("cannotMusicName", &s.cannotName);
  GetSettingInt(&s.useCannotByList, "useCannotByList");
  readString("fileNameVolume", &s.volumeName);
  GetSettingInt(&s.volumeX, "volumePrintX");
  GetSettingInt(&s.volumeY, "volumePrintY");
  GetSettingInt(&s.volumeW, "volumeSizeX");
  GetSettingInt(&s.volumeH, "volumeSizeY");
  GetSettingInt(&s.volumeMasked, "volumeSliderTransFlag");
  GetSettingInt(&s.fadeIn, "musicFadeInTime");
  GetSettingInt(&s.fadeOut, "musicFadeOutTime");
  GetSettingInt(&s.loop, "bgmLoopFlag");
  const char* const channels[3] = {"R", "G", "B"};
  for (int c = 0; c < 3; ++c) {
    GetSettingInt(&s.messageColor[c], (std::string("messageColor") + channels[c]).c_str());
    GetSettingInt(&s.cannotColor[c], (std::string("cannotColor") + channels[c]).c_str());
  }
  readString("filenameNumber", &s.numberName);
  readString("filenameCursor", &s.cursorName);
  GetSettingInt(&s.fontSize, "messageFontSize");
  s.fontSize = std::clamp(s.fontSize, 1, 256);
  GetSettingInt(&s.digitW, "fontSizeX");
  GetSettingInt(&s.digitH, "fontSizeY");
  // Must stand between reading the digit width and reading fontNextX, so that digits are spaced by
  // their own width unless a step is given.
  s.digitStep = s.digitW;
  GetSettingInt(&s.digitStep, "fontNextX");
  GetSettingInt(&s.trackAndTime, "trackAndTimePrintFlag");
  GetSettingInt(&s.trackX, "trackPrintX");
  GetSettingInt(&s.trackY, "trackPrintY");
  GetSettingInt(&s.minuteX, "minutePrintX");
  GetSettingInt(&s.minuteY, "minutePrintY");
  GetSettingInt(&s.secondX, "secondPrintX");
  GetSettingInt(&s.secondY, "secondPrintY");
  GetSettingInt(&s.animeFlag, "cursorAnimeFlag");
  GetSettingInt(&s.animeType, "cursorAnimeType");
  GetSettingInt(&s.animeSpeed, "cursorAnimeSpeed");
  GetSettingInt(&s.animePattern, "cursorAnimePattern");
  GetSettingInt(&s.nameX, "musicNamePrintX");
  GetSettingInt(&s.nameY, "musicNamePrintY");
  GetSettingInt(&s.cursorX, "cursorPrintX");
  GetSettingInt(&s.cursorY, "cursorPrintY");
  GetSettingInt(&s.cursorW, "cursorSizeX");
  GetSettingInt(&s.cursorH, "cursorSizeY");
  GetSettingInt(&s.cursorNextX, "cursorNextX");
  GetSettingInt(&s.cursorNextY, "cursorNextY");
  // Holding comes after the reads so that configured values are covered too. With at most 4096
  // rows and a step of 4096 a row's offset reaches 2^24, and 1024 cursor frames of height 4096
  // reach 2^22, both far inside int32.
  for (int32_t* v : {&s.volumeX, &s.volumeY, &s.trackX, &s.trackY, &s.minuteX, &s.minuteY, &s.secondX, &s.secondY,
                     &s.nameX, &s.nameY, &s.cursorX, &s.cursorY})
    HoldPosition(v);
  for (int32_t* v : {&s.volumeW, &s.volumeH, &s.digitW, &s.digitH, &s.cursorW, &s.cursorH}) HoldSize(v);
  s.digitStep = std::clamp(s.digitStep, -kSizeLimit, kSizeLimit);
  // Steps may be negative, unlike sizes, so a column can run upwards or to the left.
  s.cursorNextX = std::clamp(s.cursorNextX, -kSizeLimit, kSizeLimit);
  s.cursorNextY = std::clamp(s.cursorNextY, -kSizeLimit, kSizeLimit);
  s.animePattern = std::clamp(s.animePattern, 1, kMaxPatterns);
  s.animeSpeed = std::clamp(s.animeSpeed, 1, kSizeLimit);
}

void CListenBGM::ReadEntries() {
  list_.Load("kel\\listenbgmlist.xtx", 0);
  // The division drops an incomplete entry at the end: 20 tokens make 2 entries. The later token
  // indexes rely on this.
  entries_.resize(size_t(std::max(list_.GetCount(), 0) / kTokensPerEntry));
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    const int32_t t = int32_t(i) * kTokensPerEntry;
    const char* name = list_.GetToken(t);
    const std::string displayName = name ? name : "";
    // With checkListen off the real name is stored here as well, so no placeholder exists to be
    // shown.
    if (!s_.checkListen) {
      e.unheardText = displayName;
    } else if (s_.useCannotByList) {
      const char* unheard = list_.GetToken(t + 4);
      e.unheardText = unheard ? unheard : "";
    } else {
      e.unheardText = s_.cannotName;
    }
    e.nameHalf = HalfLength(displayName);
    e.unheardHalf = HalfLength(e.unheardText);
    e.music = game_->FindMusicNumber(list_.GetToken(t + 1));
    // Held so that the length in milliseconds stays an int32.
    const int64_t minutes = std::clamp(Number(list_.GetToken(t + 2)), 0, 30000);
    const int64_t seconds = std::clamp(Number(list_.GetToken(t + 3)), 0, 60 * 30000);
    // The added second makes 3 minutes 25 seconds into 206000 ms. Both parts can reach 1.8 billion
    // ms, and their sum would not fit an int32, hence the 64-bit sum and the cap.
    e.length = int32_t(std::min<int64_t>(minutes * 60000 + seconds * 1000 + 1000, INT32_MAX));
  }
}

CMusicPlayer* CListenBGM::Player() const { return game_->GetMusicPlayer(); }

// Null means that a back script supplies the backdrop, so there is no picture of the room's own to
// restore from.
CPicture* CListenBGM::Background() const { return backScript_.flag ? nullptr : backgroundPicture_; }

// ---- Entering ----

void CListenBGM::Init() {
  // The objects live on between visits, so whatever a visit changes is set again here: pictures,
  // looks, selection, scroll position, heard flags and volume.
  LoadBackgroundPicture();
  for (int32_t b = 0; b < kButtons; ++b) {
    CTwoStateButton& button = *buttons_[size_t(b)];
    for (int32_t look = 0; look < 2; ++look) LoadSystemPicture(button.GetPicture(look), button.GetFileName(look));
    button.SetState(b == kStop ? 1 : 0);
    button.Reset();
  }
  ReloadBackButtonPicture();
  ReloadUpDownButtonPictures();
  PlaceBackButton();
  selected_ = lastStarted_ = 0;
  game_->SetListenMusicVariables(0, 1);
  if (upDownButtons_) {
    upDownButtons_->SetPage(0);
    upDownButtons_->SetPageMax(GetEntryCount());
  }
  GetButtonHandler()->Reset();
  topRow_ = 0;
  // Asked again on entering, so pieces heard since the last visit open up. A piece without a known
  // music number counts as heard.
  for (Entry& e : entries_) e.heard = !s_.checkListen || e.music == -1 || game_->IsMusicHeard(e.music);
  savedVolume_ = game_->GetSystemSetting(100);
  const int32_t span = s_.volumeMax - s_.volumeMin;
  // The lower bound is the smaller of the two settings because std::clamp requires its bounds in
  // order.
  const int32_t v = std::clamp(savedVolume_, std::min(s_.volumeMin, s_.volumeMax), s_.volumeMax);
  // Turns the volume into slider percent and back. With bounds 80 and 100 a saved 90 gives p = 50
  // and volume 90, while a saved 50 is first raised to 80 and gives p = 0. The divisor is held at
  // 1 or more for an empty span.
  const int32_t p = std::clamp((v - s_.volumeMin) * 100 / std::max(span, 1), 0, 100);
  slider_->SetValue(p);
  volume_ = previousVolume_ = s_.volumeMin + span * p / 100;
  if (CMusicPlayer* player = Player()) player->SetVolume(volume_);
  cursor_.ResetCounter();
  // Comes last because it publishes the stopped state with lastStarted_, which must already be
  // back at 0.
  Stop();
}

// ---- Transport ----

void CListenBGM::SetLooks(int32_t play, int32_t pause, int32_t stop) {
  // Indexed by Button; the -1 entries merely hold the places of rewind and fast forward, which the
  // loop does not visit.
  const int32_t looks[kButtons] = {-1, play, -1, pause, stop};
  for (int32_t b : {kPlay, kPause, kStop}) {
    if (looks[b] >= 0) buttons_[size_t(b)]->SetState(looks[b]);
    buttons_[size_t(b)]->Reset();
  }
}

// Refusing an unheard entry leaves state_, playing_ and the music as they were, and the play
// button keeps its current look.
void CListenBGM::PlaySelected() {
  if (entries_.empty()) return;
  int32_t play = buttons_[kPlay]->GetState();
  if (entries_[size_t(selected_)].heard) {
    // Goes before PublishState, since it sets the lastStarted_ that is published as the track
    // number.
    StartMusic(selected_);
    state_ = kPlaying;
    playing_ = selected_;
    play = 1;
    PublishState(kPlaying);
  }
  SetLooks(play, 0, 0);
  RequestFullUpdate();
}

// lastStarted_ is left alone, so scripts still see the number of the piece that was started last.
void CListenBGM::Stop() {
  RequestFullUpdate();
  StopMusic();
  playing_ = -1;
  state_ = kStopped;
  PublishState(kStopped);
  SetLooks(0, 0, 1);
}

// playing_ is kept through a pause, so resuming continues the same piece even if the selection has
// moved. When stopped, this changes no state.
void CListenBGM::TogglePause() {
  RequestFullUpdate();
  if (state_ == kStopped) return;
  if (state_ == kPaused) {
    ResumeMusic();
    state_ = kPlaying;
  } else {
    PauseMusic();
    state_ = kPaused;
  }
  PublishState(state_);
  SetLooks(state_ == kPlaying ? 1 : 0, state_ == kPaused ? 1 : 0, 0);
}

void CListenBGM::Next() {
  if (entries_.empty()) return;
  // The neighbour is the fallback when no later entry has been heard; PlaySelected then refuses
  // it. With 0 and 3 heard and 0 selected, the step becomes 3.
  int32_t target = selected_ + 1;
  if (s_.checkListen) {
    for (int32_t e = selected_ + 1; e < GetEntryCount(); ++e) {
      if (entries_[size_t(e)].heard) {
        target = e;
        break;
      }
    }
  }
  MoveSelection(target - selected_);
  PlaySelected();
}

// Mirrors Next towards the start. On the first entry MoveSelection does not move, so that entry is
// started again.
void CListenBGM::Previous() {
  if (entries_.empty()) return;
  int32_t target = selected_ - 1;
  if (s_.checkListen) {
    for (int32_t e = selected_ - 1; e >= 0; --e) {
      if (entries_[size_t(e)].heard) {
        target = e;
        break;
      }
    }
  }
  MoveSelection(target - selected_);
  PlaySelected();
}

// Scrolls no further than needed. With 8 rows and topRow_ 0, selecting entry 10 gives topRow_ 3,
// which puts it in the bottom row.
void CListenBGM::ScrollIntoView() {
  if (selected_ < topRow_) topRow_ = selected_;
  if (selected_ >= topRow_ + s_.rows) topRow_ = selected_ - s_.rows + 1;
}

void CListenBGM::MoveSelection(int32_t step) {
  // The selection stops at both ends and does not wrap. With an empty list neither condition
  // holds, so the clamp is not reached with reversed bounds.
  if ((step < 0 && selected_ > 0) || (step > 0 && selected_ < GetEntryCount() - 1)) {
    selected_ = std::clamp(selected_ + step, 0, GetEntryCount() - 1);
    ScrollIntoView();
  }
  // The pager has its own copy of the position and is told even when the selection stayed put.
  if (upDownButtons_) {
    upDownButtons_->SetPage(selected_);
    upDownButtons_->SetPageMax(GetEntryCount());
  }
  RequestFullUpdate();
}

void CListenBGM::StartMusic(int32_t entry) {
  lastStarted_ = entry;
  if (CMusicPlayer* player = Player())
    player->Play(list_.GetToken(entry * kTokensPerEntry + 1), s_.loop ? 0 : 1, volume_, s_.fadeIn, s_.fadeOut);
}

void CListenBGM::StopMusic() {
  if (CMusicPlayer* player = Player()) player->Stop(-1);
}

void CListenBGM::PauseMusic() {
  if (CMusicPlayer* player = Player()) player->Pause();
}

void CListenBGM::ResumeMusic() {
  if (CMusicPlayer* player = Player()) player->Resume();
}

void CListenBGM::PublishState(int32_t state) {
  // Scripts count tracks from 1, while entries count from 0.
  game_->SetListenMusicVariables(state, lastStarted_ + 1);
  // Ordered by State value (stopped, playing, paused), because state is used as the index.
  const int32_t restart[3] = {s_.stopRestart, s_.playRestart, s_.pauseRestart};
  if (backScript_.flag && restart[state]) game_->ResetBackScript();
  RequestFullUpdate();
}

void CListenBGM::AdvanceCursor() {
  if (s_.animeFlag) cursor_.Advance();
}

// ---- Frame ----

int32_t CListenBGM::HitTestRow(int32_t x, int32_t y) const {
  // The row step, not the cursor height, bounds a row. With the defaults row 0 covers y 199 to 224
  // and row 1 starts at 225, although the cursor is 27 high. A step of 0 or less gives no hits.
  for (int32_t r = 0; r < s_.rows; ++r) {
    const int32_t left = s_.cursorX + r * s_.cursorNextX, top = s_.cursorY + r * s_.cursorNextY;
    if (x >= left && x < left + s_.cursorW && y >= top && y < top + s_.cursorNextY) return r;
  }
  return -1;
}

// Returns -1 while the room stays open. Steps act at once, so later ones in the same frame see the
// state that earlier ones left.
int32_t CListenBGM::Calc() {
  const CInputState* input = inputState_;
  if (state_ == kPlaying) {
    CMusicPlayer* player = Player();
    // This is where a piece that ended by itself is noticed; a missing player is treated the same
    // way. The cursor advances only while music plays.
    if (!player || !player->IsPlaying()) {
      Stop();
    } else {
      AdvanceCursor();
    }
  }
  // Taken before the slider is read, so the comparison below reacts to a change made in this
  // frame.
  previousVolume_ = volume_;

  const int32_t d = DecodeButtonResult2(GetButtonHandler()->Calc(input));
  // Result 0 leaves the room, a positive d selects entry d - 1 without playing it, and a negative
  // one means no choice.
  if (d == 0) {
    game_->SetSystemSetting(100, savedVolume_);
    StopMusic();
    game_->StopMusic(-1);
    game_->SetBackScriptFlag(0);
    return EndMode(mode::kOmake);
  }
  if (d > 0) {
    // The inner maximum keeps the upper bound at 0 for an empty list.
    selected_ = std::clamp(d - 1, 0, std::max(GetEntryCount() - 1, 0));
    ScrollIntoView();
    GetButtonHandler()->Reset();
    RequestFullUpdate();
    // Skips the transport buttons, slider and row clicks for this frame.
    return -1;
  }

  // A null input is passed for a button that does not apply in the current state. A decided button
  // is reset before its action runs, so the looks set by that action remain.
  auto decided = [&](int32_t b, const CInputState* in) {
    const int32_t v = DecodeButtonResult(buttons_[size_t(b)]->Calc(in));
    if (v >= 0) buttons_[size_t(b)]->Reset();
    return v;
  };
  if (decided(kStop, state_ != kStopped ? input : nullptr) >= 0) Stop();
  if (decided(kRewind, input) >= 0) Previous();
  if (decided(kFastForward, input) >= 0) Next();
  // Evaluated after stop, rewind and fast forward, since they may have changed state_, playing_
  // and selected_.
  const bool selectedPlays = state_ == kPlaying && playing_ == selected_;
  if (decided(kPlay, selectedPlays ? nullptr : input) >= 0) {
    // From a pause the play button resumes the paused piece, whichever entry is selected.
    if (state_ == kPaused) {
      TogglePause();
    } else {
      PlaySelected();
    }
  }
  const int32_t pause = decided(kPause, state_ != kStopped ? input : nullptr);
  if (pause == 0 || pause == 1) TogglePause();

  const int32_t p = slider_->Calc(*mouseState_);
  if (p >= 0) {
    // With bounds 80 and 100, slider value 25 gives volume 85. volume_ is also what the next piece
    // is started with.
    volume_ = std::clamp(s_.volumeMin + (s_.volumeMax - s_.volumeMin) * p / 100, 0, 100);
    if (volume_ != previousVolume_)
      if (CMusicPlayer* player = Player()) player->SetVolume(volume_);
  }

  if (CheckMouseButton(0)) {
    const Point at = mouseState_->GetPosition();
    const int32_t row = HitTestRow(at.x, at.y);
    const int32_t entry = row < 0 ? -1 : row + topRow_;
    // Rows below the last entry can be hit too when the list is short, so the entry is checked as
    // well.
    if (entry >= 0 && entry < GetEntryCount()) {
      // A click on the selected row resumes a paused piece or starts the entry from the beginning;
      // a click on another row selects it and plays it in one step.
      if (entry == selected_) {
        if (state_ == kPaused) {
          TogglePause();
        } else {
          PlaySelected();
        }
      } else {
        selected_ = entry;
        ScrollIntoView();
        if (upDownButtons_) {
          upDownButtons_->SetPage(selected_);
          upDownButtons_->SetPageMax(GetEntryCount());
        }
        PlaySelected();
        RequestFullUpdate();
      }
    }
  }
  return -1;
}

void CListenBGM::PrintCursor(int32_t row) {
  if (!cursorPicture_) return;
  const int32_t x = s_.cursorX + row * s_.cursorNextX, y = s_.cursorY + row * s_.cursorNextY;
  const int32_t w = s_.cursorW, h = s_.cursorH;
  // Frames lie below one another in the picture, so frame 3 at height 27 starts at source y 81.
  const int32_t current = s_.animeFlag ? cursor_.GetFrame() * h : 0, next = cursor_.GetNextFrame() * h;
  const int32_t percent = cursor_.GetPercent();
  if (percent >= 100) {
    cursorPicture_->BltRect(x, y, 0, current, w, h, 1);
  } else if (percent <= 0) {
    cursorPicture_->BltRect(x, y, 0, next, w, h, 1);
  } else {
    // percent is the weight of the current frame: at 70 it is mixed with 30 of the next one.
    cursorPicture_->BltCrossFade(x, y, 0, current, w, h, percent, 100 - percent, cursorPicture_, 0, next);
  }
}

void CListenBGM::PrintRow(int32_t entry) {
  const int32_t row = entry - topRow_;
  if (row < 0 || row >= s_.rows) return;
  const int32_t x = s_.cursorX + row * s_.cursorNextX, y = s_.cursorY + row * s_.cursorNextY;
  // Restoring comes before the range check so that rows past the end of the list are wiped as
  // well.
  RestoreRect(Background(), x, y, s_.cursorW, s_.cursorH);
  if (entry < 0 || entry >= GetEntryCount()) return;
  if (entry == selected_) PrintCursor(row);
  if (!writer_) return;
  const Entry& e = entries_[size_t(entry)];
  const bool unheard = s_.checkListen && !e.heard;
  const char* text = unheard ? e.unheardText.c_str() : list_.GetToken(entry * kTokensPerEntry);
  const int32_t* colour = unheard ? s_.cannotColor : s_.messageColor;
  const int32_t half = unheard ? e.unheardHalf : e.nameHalf;
  // Half a character's width times the unused characters centres the text: at font size 22 a name
  // of 4 characters is shifted by 12 * 8 = 96 pixels. Names longer than the field start further
  // left.
  writer_->Print(x + s_.nameX + ((s_.fontSize + 2) / 2) * (kNameField - half), y + s_.nameY, text ? text : "",
                 s_.fontSize, colour[0], colour[1], colour[2], kLetterSpacing, kLineHeight, -1);
}

void CListenBGM::PrintNumber(int32_t x, int32_t y, int32_t value) {
  // Covers two digits: the first one's step plus the second one's full width.
  const int32_t w = s_.digitW + s_.digitStep, h = s_.digitH;
  RestoreRect(Background(), x, y, w, h);
  numbers_->Print(x, y, value, -1, 0);
}

int32_t CListenBGM::Print() {
  PrintBackground();
  const bool full = IsFullUpdate() != 0;
  // The base draws only a back script's background; the room's own picture
  // goes under a full update here.
  if (full && !backScript_.flag) backgroundPicture_->Blt(0, 0, 0);
  for (auto& button : buttons_) button->Print();
  // Must run before the rows, because PrintCursor reads the frame and percentage set here.
  UpdateCursorFrame();
  if (full)
    for (int32_t r = 0; r < s_.rows; ++r) PrintRow(topRow_ + r);
  // Drawn on partial updates too, so that the cursor animation moves without repainting the whole
  // list.
  PrintRow(selected_);
  if (state_ != kPaused && numbers_ && !entries_.empty()) {
    // While a piece plays its own number and length are shown, even if another entry is selected.
    // A length of 206000 ms prints as 3 and 26.
    const int32_t entry = state_ == kPlaying ? playing_ : selected_;
    const int32_t t = entries_[size_t(entry)].length;
    PrintNumber(s_.minuteX, s_.minuteY, t / 60000);
    PrintNumber(s_.secondX, s_.secondY, (t / 1000) % 60);
    PrintNumber(s_.trackX, s_.trackY, entry + 1);
  }
  GetButtonHandler()->Print(1);
  slider_->Print(1, 0);
  return -1;
}
