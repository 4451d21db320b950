/*
 * Carries a choice from the script command to its answer. The command fills the counts, texts and
 * time limit, Init prepares the pictures and clears the run state, then Calc handles input and
 * time while Print draws. Prompts and choices share the array entries_, prompts first, so a
 * choice's text sits at its number plus promptCount_. Inside the screen choices count from 0,
 * while answer_ and defaultAnswer_ count from 1, the form ApplyAnswer hands to JumpToCase. Decide
 * and TimeOut both set answer_, but Decide waits out a click countdown before the mode ends.
 */
#include "screens/select_message.h"

#include <algorithm>
#include <cstring>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "text/text_writer.h"
#include "ui/mouse_state.h"
#include "ui/up_down_buttons.h"

namespace {

// The option button's area, marked for update every frame while the window is shown.
constexpr int32_t kOptionRect[4] = {589, 7, 50, 54};
constexpr int32_t kSpaceKey = 32;

// Blends one colour channel: from at e = 0, to at e = total, which must not be zero. The 64-bit e
// widens the product before the division, so 0 to 255 with e = 50 of 200 gives 12750 / 200 = 63.
int32_t Channel(int32_t from, int32_t to, int64_t e, int64_t total) {
  return int32_t(from + (to - from) * e / total);
}

}  // namespace

// ReadSettings has to run before the scroll buttons, the cursor picture and the cursor animation
// are set up, since all three depend on values in s_.
CSelectMessage::CSelectMessage(CCommonGame* game) : CScriptCalledScreen<CChoiceScreen>(game) {
  ownMode_ = mode::kSelectMessage;
  LoadSettings("SelectMessage", 128);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  // Set after the read so that the setting cannot turn it off: Print asks for a full update each
  // time it runs.
  mustAllPrint_ = 1;
  ReadSettings();
  if (s_.useScroll) {
    CreateUpDownButtons();
    PlaceUpDownButtons();
  }
  LoadMusicSettings();
  LoadFadeSettings();
  printer_ = game->GetMessagePrinter();
  // The game's cached picture is used when there is one. Otherwise the file goes into ownCursor_,
  // a member, so the pointer stays valid as long as the screen does.
  cursorPicture_ = game->GetCachedPicture(s_.cursorName.c_str(), 0);
  if (!cursorPicture_) {
    LoadSystemPicture(&ownCursor_, s_.cursorName.c_str());
    cursorPicture_ = &ownCursor_;
  }
  cursor_.Set(s_.animePatterns, s_.animeFrame, s_.animeReverse ? 7 : 5, CCursorAnimation::kChoice);
}

CSelectMessage::~CSelectMessage() = default;

// Every number but the times is a place, a size, a count, a colour, a sound
// or a switch, held to the layout range (products of two stay inside int).
void CSelectMessage::ReadSettings() {
  Settings& s = s_;
  const char* text = nullptr;
  // Leaves the default in out when the key is missing or has no text, so a default must be
  // assigned before the call.
  auto readString = [&](const char* key, std::string* out) {
    if (GetSettingString(&text, key) && text) *out = text;
  };
  GetSettingLayout(&s.useScroll, "useScrollFlag");
  GetSettingLayout(&s.optionOk, "optionOk");
  GetSettingLayout(&s.backLogOk, "backLogOk");
  // Allowing the option menu forces the history on, whatever backLogOk was read as, so this has to
  // follow both reads.
  if (s.optionOk) s.backLogOk = 1;
  GetSettingLayout(&s.windowFlag, "windowPrintFlag");
  if (s.windowFlag) readString("windowFileName", &s.windowName);
  GetSettingLayout(&s.windowX, "windowPrintX");
  GetSettingLayout(&s.windowY, "windowPrintY");
  GetSettingLayout(&s.windowW, "windowSizeX");
  GetSettingLayout(&s.windowH, "windowSizeY");
  // The window for timed choices starts as a copy of the plain one, and its own keys then replace
  // single values. The plain values must be final by now: a section that gives just windowPrintY
  // moves both windows.
  s.limitWindowFlag = s.windowFlag;
  GetSettingLayout(&s.limitWindowFlag, "timeLimitWindowPrintFlag");
  s.limitWindowName = s.windowName;
  s.limitWindowX = s.windowX, s.limitWindowY = s.windowY, s.limitWindowW = s.windowW, s.limitWindowH = s.windowH;
  if (s.limitWindowFlag) {
    readString("timeLimitWindowFileName", &s.limitWindowName);
    GetSettingLayout(&s.limitWindowX, "timeLimitWindowPrintX");
    GetSettingLayout(&s.limitWindowY, "timeLimitWindowPrintY");
    GetSettingLayout(&s.limitWindowW, "timeLimitWindowSizeX");
    GetSettingLayout(&s.limitWindowH, "timeLimitWindowSizeY");
  }
  GetSettingLayout(&s.appearType, "firstAppearType");
  if (s.appearType != 0) GetSettingInt(&s.appearTime, "firstAppearTime");
  GetSettingInt(&s.clickingTime, "clickingTime");
  GetSettingLayout(&s.animePatterns, "animePatternNumber");
  // The constructor passes the pattern count and frame time to the cursor animation, so zero and
  // negative settings are raised to 1 first.
  s.animePatterns = std::max(s.animePatterns, 1);
  GetSettingInt(&s.animeFrame, "animeFrame");
  s.animeFrame = std::max(s.animeFrame, 1);
  GetSettingLayout(&s.animeReverse, "animeReverse");
  GetSettingLayout(&s.animePrintType, "animePrintType");
  GetSettingLayout(&s.backMode, "backPrintMode");
  if (s.backMode == 0) {
    GetSettingLayout(&s.backColor[0], "backColorR");
    GetSettingLayout(&s.backColor[1], "backColorG");
    GetSettingLayout(&s.backColor[2], "backColorB");
  }
  if (s.backMode == 1) readString("backFileName", &s.backName);
  GetSettingLayout(&s.messageX, "messagePrintX");
  GetSettingLayout(&s.messageY, "messagePrintY");
  GetSettingLayout(&s.nextY, "messageNextY");
  GetSettingLayout(&s.cursorW, "cursorSizeX");
  GetSettingLayout(&s.cursorH, "cursorSizeY");
  GetSettingLayout(&s.cursorDX, "cursorDeltaX");
  GetSettingLayout(&s.cursorDY, "cursorDeltaY");
  GetSettingLayout(&s.fontSize, "fontSize");
  s.fontSize = std::clamp(s.fontSize, 1, 256);
  readString("cursorFileName", &s.cursorName);
  GetSettingLayout(&s.rows, "messagePrintGyo");
  // Rows are shared by prompts and choices, so a number above kEntries could not be filled. With 0
  // no choice is drawn or can be hit.
  s.rows = std::clamp(s.rows, 0, kEntries);
  s.backlogMessage = enc::GetHistoryTexts().choiceHeader;
  readString("backlogMessage", &s.backlogMessage);
  GetSettingLayout(&s.backlogColor[0], "backlogMessageColorR");
  GetSettingLayout(&s.backlogColor[1], "backlogMessageColorG");
  GetSettingLayout(&s.backlogColor[2], "backlogMessageColorB");
  GetSettingLayout(&s.selectColor[0], "backlogSelectColorR");
  GetSettingLayout(&s.selectColor[1], "backlogSelectColorG");
  GetSettingLayout(&s.selectColor[2], "backlogSelectColorB");
  GetSettingLayout(&s.windowOffSound, "windowOffSound");
  GetSettingLayout(&s.windowOnSound, "windowOnSound");
  GetSettingLayout(&s.selectSound, "selectSound");
  GetSettingLayout(&s.backlogSound, "backlogSound");
  GetSettingLayout(&s.timeLimitOptionOk, "timeLimitOptionOk");
  ReadTimerSettings();
}

// Reads the bar or cell picture first, then the digits. The early returns leave timeDisplay_ and
// fractionDisplay_ null, and DrawTimer tests these pointers to know which digits to print.
void CSelectMessage::ReadTimerSettings() {
  Settings& s = s_;
  const char* text = nullptr;
  GetSettingLayout(&s.timerType, "timerPrintType");
  if (s.timerType == 1) {
    GetSettingLayout(&s.timerColor1[0], "timerColorR1");
    GetSettingLayout(&s.timerColor1[1], "timerColorG1");
    GetSettingLayout(&s.timerColor1[2], "timerColorB1");
    GetSettingLayout(&s.timerColor2[0], "timerColorR2");
    GetSettingLayout(&s.timerColor2[1], "timerColorG2");
    GetSettingLayout(&s.timerColor2[2], "timerColorB2");
  } else if (s.timerType >= 2) {
    timerPicture_ = std::make_unique<CPicture>();
    if (GetSettingString(&text, "fileNameTimer") && text) LoadSystemPicture(timerPicture_.get(), text);
    // The whole picture is the default cell. The size keys read further down can make the cell
    // smaller, which is needed when the picture holds several.
    s.timerW = timerPicture_->GetWidth();
    s.timerH = timerPicture_->GetHeight();
    GetSettingLayout(&s.timerCells, "timerPicNumber");
    // With no cells the upper bound n - 1 used in DrawTimer would be negative.
    s.timerCells = std::max(s.timerCells, 1);
  }
  GetSettingLayout(&s.timerW, "timerPicSizeX");
  GetSettingLayout(&s.timerH, "timerPicSizeY");
  GetSettingLayout(&s.timerX, "timerPrintX");
  GetSettingLayout(&s.timerY, "timerPrintY");
  GetSettingLayout(&s.timerDirection, "timerBarHoukou");

  GetSettingLayout(&s.digitsFlag, "timerTimePrintFlag");
  if (s.digitsFlag < 2) return;
  int32_t w = 16, h = 16, digits = 3, left = 0, zero = 0;
  GetSettingLayout(&w, "timerTimeFontSizeX");
  GetSettingLayout(&h, "timerTimeFontSizeY");
  std::string name;
  if (GetSettingString(&text, "fileNameTimerTime") && text) name = text;
  GetSettingLayout(&digits, "timerTimeKeta");
  // Digits stand edge to edge unless a step is given, so the width must be read first.
  int32_t step = w;
  GetSettingLayout(&step, "timerTimeFontNextX");
  GetSettingLayout(&left, "timerTimeLeftFlag");
  GetSettingLayout(&zero, "timerTimeUpzeroFlag");
  GetSettingLayout(&s.digitsX, "timerTimePrintX");
  GetSettingLayout(&s.digitsY, "timerTimePrintY");
  LoadSystemPicture(&digitsPicture_, name.c_str());
  timeDisplay_ = std::make_unique<CNumberDisplay>(&digitsPicture_, w, h, digits, step, zero, 1, left);
  if (s.digitsFlag < 3) return;
  // The seconds' width and digit count are kept because w and digits are reused for the fraction,
  // whose default place depends on them. The height, file name and the left and zero switches
  // carry over as defaults.
  const int32_t w1 = w, digits1 = digits;
  GetSettingLayout(&w, "timerTimeFontSizeX2");
  GetSettingLayout(&h, "timerTimeFontSizeY2");
  if (GetSettingString(&text, "fileNameTimerTime2") && text) name = text;
  step = w;
  GetSettingLayout(&step, "timerTimeFontNextX2");
  GetSettingLayout(&left, "timerTimeLeftFlag2");
  GetSettingLayout(&zero, "timerTimeUpzeroFlag2");
  digits = s.digitsFlag - 2;
  GetSettingLayout(&digits, "timerTimeKeta2");
  // By default the fraction starts right after the seconds: digitsX 600 with 3 digits 16 wide
  // gives 600 + 48 = 648. The sum is made in 64 bits before it is narrowed.
  s.fractionX = int32_t(int64_t(s.digitsX) + int64_t(digits1) * w1);
  s.fractionY = s.digitsY;
  GetSettingLayout(&s.fractionX, "timerTimePrintX2");
  GetSettingLayout(&s.fractionY, "timerTimePrintY2");
  LoadSystemPicture(&fractionPicture_, name.c_str());
  fractionDisplay_ = std::make_unique<CNumberDisplay>(&fractionPicture_, w, h, digits, step, zero, 1, left);
  fractionDivisor_ = s.digitsFlag == 3 ? 1 : s.digitsFlag == 4 ? 10 : 100;
}

// ---- What the choice command fills ----

void CSelectMessage::AddPromptToBackLog() {
  // These lines belong ahead of the choice texts. A line added after the last choice would shift
  // the history positions that Decide and TimeOut work out.
  game_->AddBacklogLine(enc::GetHistoryTexts().choiceGap, 255, 255, 255);
  game_->AddBacklogLine(s_.backlogMessage.c_str(), s_.backlogColor[0], s_.backlogColor[1], s_.backlogColor[2]);
}

// Choices are served first and prompts get the entries left over, so the two together never exceed
// kEntries and a choice number plus promptCount_ stays inside entries_.
void CSelectMessage::SetCounts(int32_t choices, int32_t prompts) {
  choiceCount_ = std::clamp(choices, 0, kEntries);
  promptCount_ = std::clamp(prompts, 0, kEntries - choiceCount_);
}

// Takes new text from the command: stores it, adds it to the history and starts the appear effect
// again. n runs over prompts and choices alike, and a number outside the array is dropped without
// a history line. RestoreChoiceText does just the storing, so it neither repeats the history line
// nor replays the effect.
void CSelectMessage::SetChoiceText(int32_t n, const char* text) {
  if (n < 0 || n >= kEntries) return;
  RestoreChoiceText(n, text);
  game_->AddBacklogLine(text ? text : "", 255, 255, 255);
  appearCounter_ = 0;
}

void CSelectMessage::RestoreChoiceText(int32_t n, const char* text) {
  if (n < 0 || n >= kEntries) return;
  std::array<char, kEntrySize>& entry = entries_[size_t(n)];
  // Clearing the whole entry is what terminates the text, since the copy stops at 254 of the 256
  // bytes: a text of 300 bytes keeps its first 254. Null leaves the entry empty.
  entry.fill(0);
  if (text) std::memcpy(entry.data(), text, std::min<size_t>(std::strlen(text), kMaxText));
}

const char* CSelectMessage::GetChoiceText(int32_t n) const {
  return n >= 0 && n < kEntries ? entries_[size_t(n)].data() : nullptr;
}

void CSelectMessage::SetTimeLimit(int32_t limit, int32_t defaultAnswer) {
  // A negative limit names a game variable: -12 reads variable 12, and a negative value found
  // there becomes 0. Zero means no time limit throughout the class.
  if (limit < 0) limit = std::max(game_->GetVariable(-limit), 0);
  timeLimit_ = limit;
  defaultAnswer_ = defaultAnswer;
  remaining_ = limit;
}

void CSelectMessage::ApplyAnswer() { game_->JumpToCase(answer_); }

// ---- Screen ----

void CSelectMessage::Init() {
  // Without this reset Calc would return at once when the screen is entered again. Counts, texts,
  // the appear counter and the remaining time are left alone in Init, so a choice resumes with
  // them, while hover, hidden window and scroll position start afresh.
  answered_ = 0;
  hover_ = previousHover_ = -1;
  decided_ = 0;
  windowHidden_ = 0;
  game_->ResetOptionButton();
  cursor_.ResetCounter();
  if (s_.useScroll) {
    scrollTop_ = 0;
    // The number of positions the list can scroll to: 1 prompt and 6 choices in 4 rows give 1 + 6
    // - 4 + 1 = 4, with tops 0 to 3. A list that fits gives 1.
    scrollPositions_ = std::max(promptCount_ + choiceCount_ - s_.rows + 1, 1);
    if (upDownButtons_) {
      upDownButtons_->SetPage(0);
      upDownButtons_->SetPageMax(scrollPositions_);
      upDownButtons_->Reset();
    }
    ReloadUpDownButtonPictures();
  }
  // sparePicture_ holds one window picture at a time, so the time limit has to be known before
  // Init. Print picks the window's place and size by the same test.
  if (timeLimit_ == 0 && s_.windowFlag) LoadSystemPicture(sparePicture_, s_.windowName.c_str());
  if (timeLimit_ != 0 && s_.limitWindowFlag) LoadSystemPicture(sparePicture_, s_.limitWindowName.c_str());
  if (s_.backMode == 0) {
    FillRect(0, 0, GetScreenWidth(), GetScreenHeight(), s_.backColor[0], s_.backColor[1], s_.backColor[2]);
  } else if (s_.backMode == 1) {
    LoadSystemPicture(backgroundPicture_, s_.backName.c_str());
    backgroundPicture_->Blt(0, 0, 0);
  }
  // Keeps what the screen holds now as the background that Print puts back. After the fill or the
  // file that is the new image; otherwise it is what was there before. In mode 2 Print draws the
  // layers instead.
  backgroundPicture_->CaptureScreen();
}

int32_t CSelectMessage::HitTestChoice(int32_t x, int32_t y) const {
  if (choiceCount_ <= 0) return -1;
  // Measured from the left edge of the cursor picture, which lies cursorDX away from the text. The
  // 64-bit sum cannot overflow for a far-off position.
  const int64_t dx = int64_t(x) - s_.cursorDX - s_.messageX;
  if (dx < 0 || dx >= s_.cursorW) return -1;
  // Only the rows shown can be hit: a row under the window would answer a
  // choice that is not there.
  const int32_t shownChoices = std::clamp(s_.rows - promptCount_, 0, choiceCount_);
  for (int32_t i = 0; i < shownChoices; ++i) {
    // With messageY 383, cursorDY -2, nextY 30 and one prompt, the first choice starts at 383 - 2
    // + 30 = 411 and covers 27 lines, up to 437. A y of 438 to 440 falls between two rows and hits
    // nothing.
    const int64_t dy = int64_t(y) - int64_t(promptCount_) * s_.nextY - s_.messageY - s_.cursorDY - int64_t(i) * s_.nextY;
    if (dy >= 0 && dy < s_.cursorH) return i;
  }
  return -1;
}

void CSelectMessage::AddSeparators() {
  for (int i = 0; i < 3; ++i) game_->AddBacklogLine(enc::GetHistoryTexts().choiceSeparator, 128, 128, 128);
}

int32_t CSelectMessage::Decide(int32_t selected) {
  PlaySoundSetting(s_.selectSound);
  // Of three choices the first gives 3 and the last gives 1, a position counted back from the
  // newest line. AddSeparators adds more lines, so it has to come after this call.
  game_->SetBacklogLineColor(choiceCount_ - selected, s_.selectColor[0], s_.selectColor[1], s_.selectColor[2]);
  AddSeparators();
  decided_ = 1;
  countdown_ = s_.clickingTime;
  answer_ = selected + 1;
  RequestFullUpdate();
  // With no hovered row, DrawRow leaves out the cursor picture while the countdown runs.
  hover_ = -1;
  return -1;
}

int32_t CSelectMessage::TimeOut() {
  // The last subtraction may have gone below zero; 0 keeps the timer and its digits from showing a
  // negative time.
  remaining_ = 0;
  // defaultAnswer_ counts from 1, hence the + 1 that Decide does not need. A default above the
  // choice count has no history line to colour, but it is still given as the answer.
  if (defaultAnswer_ <= choiceCount_)
    game_->SetBacklogLineColor(choiceCount_ - defaultAnswer_ + 1, s_.selectColor[0], s_.selectColor[1],
                               s_.selectColor[2]);
  game_->AddBacklogLine(enc::GetHistoryTexts().timeOver, 255, 64, 128);
  AddSeparators();
  answer_ = defaultAnswer_;
  answered_ = 1;
  resumeFlag_ = 1;
  return EndMode(-1);
}

// The order of the checks is their priority, and an early return drops the rest of the frame. Time
// runs down just in frames that reach the end, so it stands still during the appear effect, the
// click countdown and while the window is hidden.
int32_t CSelectMessage::Calc() {
  if (answered_) return -1;
  if (Appearing()) {
    ++appearCounter_;
    game_->CalcOptionButton();
    return -1;
  }
  if (decided_) {
    // A clickingTime of 5 ends the mode on the fifth Calc after the click; zero or less ends it on
    // the next one.
    if (--countdown_ > 0) return -1;
    decided_ = 0;
    answered_ = 1;
    resumeFlag_ = 1;
    return EndMode(-1);
  }
  if (!windowHidden_ && IsOptionAllowed()) {
    if (auto r = CalcOptionButton()) return *r;
  }
  // Notes that the scroll buttons are in use this frame, which keeps a wheel turn from opening the
  // history further down.
  bool scrollBusy = false;
  if (s_.useScroll && scrollPositions_ >= 1 && !windowHidden_ && upDownButtons_) {
    const int32_t r = upDownButtons_->Calc(inputState_);
    if (DecodeButtonResult2(r) >= 0) {
      // The buttons' page is the number of the first choice shown. Returning here skips the hit
      // test, so the click that scrolled cannot also pick a choice.
      scrollTop_ = upDownButtons_->GetPage();
      upDownButtons_->Reset();
      return -1;
    }
    const int32_t code = GetButtonResultCode(r);
    scrollBusy = code == kButtonClicked || code == kButtonAnimating;
  }
  const Point at = mouseState_->GetPosition();
  const int32_t wheel = mouseState_->GetWheel();
  previousHover_ = hover_;
  StepCursorAnimation();
  const bool left = mouseState_->IsTriggered(CMouseState::kLeft) != 0;
  const bool right = mouseState_->IsTriggered(CMouseState::kRight) != 0;
  // While the window is hidden, a click or the space key brings it back. The return keeps that
  // same click from choosing a row the player could not see.
  if (windowHidden_) {
    if (left || right || game_->CheckKey(kSpaceKey)) {
      windowHidden_ = 0;
      if (scrollPositions_ > 1 && upDownButtons_) upDownButtons_->Reset();
      PlaySoundSetting(s_.windowOnSound);
      RequestFullUpdate();
    }
    return -1;
  }
  hover_ = HitTestChoice(at.x, at.y);
  // hover_ is a row on the screen, and the scroll position turns it into a choice: row 1 with
  // scrollTop_ 3 is choice 4, which becomes answer 5.
  if (left && hover_ >= 0) return Decide(hover_ + (s_.useScroll ? scrollTop_ : 0));
  // Under a time limit this needs timeLimitOptionOk; otherwise the player could stop the clock by
  // hiding the window.
  if ((right || game_->CheckKey(kSpaceKey)) && IsInterruptAllowed()) {
    PlaySoundSetting(s_.windowOffSound);
    windowHidden_ = 1;
    RequestFullUpdate();
    return -1;
  }
  if (wheel > 0 && s_.backLogOk && IsInterruptAllowed() && !scrollBusy) {
    // Taken before leaving, while the choice is still the running screen.
    game_->TakeSavePoint();
    if (s_.backlogSound > 0) PlaySoundSetting(s_.backlogSound);
    return LeaveAndReturn(mode::kBackLog);
  }
  if (IsOptionAllowed() && IsInterruptAllowed()) {
    if (auto r = CalcShortcutKeys()) return *r;
  }
  if (timeLimit_ > 0) {
    remaining_ -= game_->GetFrameElapsed();
    if (remaining_ <= 0) return TimeOut();
  }
  return -1;
}

// row is the place on the screen and entry the number of the text, each within its own group; for
// choices they differ once the list is scrolled. Choice rows start below the prompts: messageY
// 383, nextY 30, two prompts and row 1 give 383 + 3 * 30 = 473.
void CSelectMessage::DrawRow(int32_t row, int32_t entry, bool prompt) {
  const int32_t x = s_.messageX;
  const int32_t y = s_.messageY + (row + (prompt ? 0 : promptCount_)) * s_.nextY;
  if (!prompt) entry += promptCount_;
  if (entry < 0 || entry >= kEntries) return;
  if (!prompt && row == hover_ && cursorPicture_) {
    const int32_t cx = x + s_.cursorDX, cy = y + s_.cursorDY;
    // The cursor's frames are stacked downwards, so frame 2 at height 27 starts at 54. In the
    // cross-fade the current frame gets p and the next one the rest.
    const int32_t a = cursor_.GetFrame() * s_.cursorH, b = cursor_.GetNextFrame() * s_.cursorH;
    const int32_t p = cursor_.GetPercent();
    if (s_.animePrintType && p < 100)
      cursorPicture_->BltCrossFade(cx, cy, 0, a, s_.cursorW, s_.cursorH, p, 100 - p, cursorPicture_, 0, b);
    else
      cursorPicture_->BltRect(cx, cy, 0, a, s_.cursorW, s_.cursorH, 1);
  }
  if (printer_) {
    const char* text = entries_[size_t(entry)].data();
    const int32_t size = s_.fontSize;
    if (Appearing()) {
      const int32_t total = std::max(s_.appearTime, 1), c = std::min(appearCounter_, total);
      int32_t first = 0, last = size - 1;
      if (s_.appearType == 1) {
        const int32_t h = size / 2, a = h * c / total;
        first = std::max(h - a - 1, 0), last = std::min(h + a, size - 1);
      } else if (s_.appearType == 2) {
        last = size * c / total - 1;
      } else if (s_.appearType == 3) {
        first = size - size * c / total;
      }
      if (last >= first) printer_->PrintClipped(first, last - first + 1, x, y, text, size, 255, 255, 255, 0, 40, -1);
    } else {
      printer_->Print(x, y, text, size, 255, 255, 255, 0, 40, -1);
    }
  }
  AddUpdateRect(x, y, s_.cursorW, s_.cursorH);
}

// Draws one cell of the timer picture, mixed with another when percent is below 100. Cells are
// numbered left to right, then down: in a picture 300 wide with cells of 100 by 32, index 4 lies
// at x 100, y 32.
void CSelectMessage::DrawTimerCell(int32_t index, int32_t percent, int32_t next) {
  const int32_t w = s_.timerW, h = s_.timerH;
  // The cell sizes come from the settings and are divisors below, so zero must not get through.
  if (!timerPicture_ || w <= 0 || h <= 0 || timerPicture_->GetWidth() <= 0) return;
  const int32_t columns = std::max(timerPicture_->GetWidth() / w, 1);
  const int32_t rows = std::max(timerPicture_->GetHeight() / h, 1);
  auto cell = [&](int32_t n, int32_t* sx, int32_t* sy) {
    *sx = std::min(n % columns, columns - 1) * w;
    *sy = std::min(n / columns, rows - 1) * h;
  };
  int32_t ax, ay, bx, by;
  cell(index, &ax, &ay);
  // At 100 next is not looked at, which matters because DrawTimer passes a number one past the
  // last cell there.
  if (percent >= 100) {
    timerPicture_->BltRect(s_.timerX, s_.timerY, ax, ay, w, h, 1);
    return;
  }
  cell(next, &bx, &by);
  timerPicture_->BltCrossFade(s_.timerX, s_.timerY, ax, ay, w, h, percent, 100 - percent, timerPicture_.get(), bx, by);
}

void CSelectMessage::DrawTimer() {
  // Works in tenths of a second. The total is at least 1 because a limit under 100 ms would make
  // it a zero divisor, and left is held to 0 up to total since SetRemainingTime accepts any value.
  const int64_t total = std::max(timeLimit_ / 100, 1), left = std::clamp<int64_t>(remaining_ / 100, 0, total);
  const int32_t w = s_.timerW, h = s_.timerH, n = s_.timerCells;
  if (s_.timerType == 1 || s_.timerType == 2) {
    int32_t x = s_.timerX, y = s_.timerY, sx = 0, sy = 0, dw = w, dh = h;
    switch (s_.timerDirection) {
      // Keeps the bottom edge fixed: height 32 at half time gives dh = 16, and both the source and
      // the target start 16 lower. Direction 2 keeps the top edge, 3 the right edge and the
      // default the left one.
      case 0: dh = int32_t(h * left / total), sy = h - dh, y += sy; break;
      case 2: dh = int32_t(h * left / total); break;
      case 3: dw = int32_t(w * left / total), sx = w - dw, x += sx; break;
      default: dw = int32_t(w * left / total); break;
    }
    if (s_.timerType == 1) {
      if (dw > 0 && dh > 0) {
        // The elapsed part, so the colour moves from timerColor1 at the start to timerColor2 at
        // the end.
        const int64_t e = total - left;
        FillRect(x, y, dw, dh, Channel(s_.timerColor1[0], s_.timerColor2[0], e, total),
                 Channel(s_.timerColor1[1], s_.timerColor2[1], e, total),
                 Channel(s_.timerColor1[2], s_.timerColor2[2], e, total));
      }
    } else if (timerPicture_) {
      timerPicture_->BltRect(x, y, sx, sy, dw, dh, 1);
    }
    AddUpdateRect(s_.timerX, s_.timerY, w, h);
  } else if (s_.timerType == 3) {
    // With 4 cells and 60 of 100 tenths left, 240 / 100 picks cell 2. Full time would give 4, one
    // past the end, and is held to 3.
    DrawTimerCell(int32_t(std::clamp<int64_t>(n * left / total, 0, n - 1)), 100, 0);
  } else if (s_.timerType == 4) {
    // The n cells mark the ends of n - 1 equal spans, the last cell being full time. Five cells
    // over 100 tenths give a step of 25; with 60 left, index is 2 and f is 10, so cell 2 is drawn
    // at (25 - 10) * 100 / 25 = 60 percent, mixed with cell 3.
    const int64_t step = n < 2 ? 1 : std::max<int64_t>(total / (n - 1), 1);
    int64_t index = left / step, f = left % step;
    // Full time, or a step rounded down, can reach or pass the last cell, which has no further
    // cell to mix with.
    if (index >= n - 1) index = n - 1, f = 0;
    DrawTimerCell(int32_t(index), f == 0 ? 100 : int32_t((step - f) * 100 / step), int32_t(index + 1));
  }
  // Seconds are rounded down: 2999 ms shows 2.
  if (timeDisplay_) timeDisplay_->Print(s_.digitsX, s_.digitsY, remaining_ / 1000, -1, 0);
  if (fractionDisplay_)
    fractionDisplay_->Print(s_.fractionX, s_.fractionY, (remaining_ % 1000) / fractionDivisor_, -1, 0);
}

// Draws from back to front. In mode 2 the layers come in two passes with the window and its rows
// between them, so the second pass can cover the text, while the timer and the scroll buttons are
// drawn after both.
int32_t CSelectMessage::Print() {
  RequestFullUpdate();
  if (s_.backMode == 2) {
    game_->StepLayers();
    game_->AdvanceLayerTime(1);
    game_->DrawLayers(0);
  } else {
    backgroundPicture_->Blt(0, 0, 0);
  }
  const bool limited = timeLimit_ > 0;
  if (!windowHidden_) {
    const bool flag = limited ? s_.limitWindowFlag : s_.windowFlag;
    if (flag) {
      const int32_t x = limited ? s_.limitWindowX : s_.windowX, y = limited ? s_.limitWindowY : s_.windowY;
      const int32_t w = limited ? s_.limitWindowW : s_.windowW, h = limited ? s_.limitWindowH : s_.windowH;
      sparePicture_->BltRect(x, y, 0, 0, w, h, 1);
    }
    for (int32_t row = 0; row < promptCount_; ++row) DrawRow(row, row, true);
    // The limit counts prompts and choices together, as HitTestChoice does, so the rows drawn are
    // the rows that can be hit: 4 rows with 1 prompt show 3 choices.
    for (int32_t i = 0; i < choiceCount_ && promptCount_ + i < s_.rows; ++i)
      DrawRow(i, i + (s_.useScroll ? scrollTop_ : 0), false);
  }
  if (!Appearing()) StepCursorAnimation();
  if (!windowHidden_) AddUpdateRect(kOptionRect[0], kOptionRect[1], kOptionRect[2], kOptionRect[3]);
  if (s_.backMode == 2) game_->DrawLayers(1);
  if (!windowHidden_ && IsInterruptAllowed()) game_->RequestOptionButtonPrint();
  if (!windowHidden_ && limited) DrawTimer();
  if (s_.useScroll && scrollPositions_ > 0 && !windowHidden_ && upDownButtons_) upDownButtons_->Print(1);
  return -1;
}
