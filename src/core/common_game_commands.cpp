// The game's side of the script callbacks: messages, waits and choices, the
// system commands, user functions, and the script variables with the special
// variables that are computed when read (random number, calendar, clock,
// mouse). Every number a script passes is checked before it indexes anything.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/encoding.h"
#include "base/random.h"
#include "core/choice_screen.h"
#include "core/common_game.h"
#include "core/config_screen.h"
#include "core/mode_table.h"
#include "sound/music_player.h"
#include "ui/mouse_state.h"
#include "core/common_general.h"
#include "core/debug_text.h"
#include "core/message_screen.h"
#include "core/script_machine.h"
#include "host/debug_log.h"
#include "host/system_info.h"
#include "sysdata/system_file.h"
#include "sysdata/variable_name_table.h"

namespace {

// Mode numbers as GetCurrentMode and SetNextMode use them; a message or a wait switches to the
// first, a choice list to the second.
constexpr int32_t kMessageMode = 10;
constexpr int32_t kChoiceMode = 9;

// The special variables, in the order GetSpecialVariable tests them, then
// the two calendar variables and the two music-room variables.
enum Special : int32_t {
  // Each value here indexes both kSpecialNames and script_.specials, so a new entry has to go into
  // the name list at the same place. Families such as the three triggers are reached by adding an
  // offset to their first value, so their members must stay next to each other.
  kRnd,
  kWeek,
  kHoliday,
  kSystemYear,  // .. kSystemYear + 7: year, month, day, hour, minute, second, week, millisecond
  kMouseX = kSystemYear + 8,
  kMouseY,
  kTrig1,  // .. + 2
  kClick1 = kTrig1 + 3,
  kWheel = kClick1 + 3,
  kMode,
  kDirect3D,
  kPixelShader,
  kVertexShader,
  kExpMode1,  // .. + 4
  kExpCheck1 = kExpMode1 + 5,
  // From here on the entries are ordinary stored variables. GetSpecialVariable searches only the
  // entries before kDate, so a variable that is computed when read must be placed above this line.
  kDate = kExpCheck1 + 5,
  kYear,
  kListenMusicMode,
  kListenMusicNumber,
  kSpecialCount
};

// The names must follow the order of the enum. The assertion below compares the counts only, so
// two swapped names would compile and then connect each variable to the wrong value.
constexpr const char* kSpecialNames[] = {
    "rnd",         "week",         "holiday",      "systemyear", "systemmonth", "systemday",
    "systemhour",  "systemminute", "systemsecond", "systemweek", "systemmillisecond",
    "mousex",      "mousey",       "trig1",        "trig2",      "trig3",       "click1",
    "click2",      "click3",       "wheel",        "mode",       "direct3d",    "pixelshader",
    "vertexshader", "expmode1",    "expmode2",     "expmode3",   "expmode4",    "expmode5",
    "expcheck1",   "expcheck2",    "expcheck3",    "expcheck4",  "expcheck5",   "date",
    "year",        "listenbgmmode", "listenbgmnumber"};
static_assert(std::size(kSpecialNames) == size_t(kSpecialCount));

// The names looked up with the calendar (rnd, date, year, holiday, week), and
// then the others in the order the game looks them up at start.
constexpr int32_t kCalendarLookups[] = {kRnd, kDate, kYear, kHoliday, kWeek};
// The expmode and expcheck names are not in this list; FindSpecialVariables looks them up in a
// loop of their own.
constexpr int32_t kOtherLookups[] = {
    kSystemYear,     kSystemYear + 1, kSystemYear + 2, kSystemYear + 3, kSystemYear + 4, kSystemYear + 5,
    kSystemYear + 6, kSystemYear + 7, kMode,           kDirect3D,       kPixelShader,    kVertexShader,
    kMouseX,         kMouseY,         kTrig1,          kTrig1 + 1,      kTrig1 + 2,      kClick1,
    kClick1 + 1,     kClick1 + 2,     kWheel,          kListenMusicMode, kListenMusicNumber};

// The weekday of the first of each month in the year 2000.
constexpr int32_t kFirstWeekday2000[12] = {6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};

struct MonthDay {
  int32_t month, day;
};
// Plain month and day pairs, compared without a year, so the same dates count in every game year.
constexpr MonthDay kHolidays[] = {{1, 1},  {1, 10}, {2, 11}, {3, 20},  {4, 29},  {5, 3},  {5, 4}, {5, 5},
                                  {7, 20}, {9, 15}, {9, 23}, {10, 9}, {11, 3}, {11, 23}, {12, 23}};

// Reads an optional parameter: when the record is absent or too short for index i, the given
// fallback is returned. The index itself must not be negative, since only the upper end is tested.
int32_t Value(int32_t count, const int32_t* data, int32_t i, int32_t otherwise) {
  return data && i < count ? data[i] : otherwise;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// "[window=%d (script)]"-style lines for the debugger.
void DebugValue(const char* format, int32_t value) { host::DebugLog(format, value); }

}  // namespace

// What count and data mean depends on the code. For a message, count is the message id and data
// the text; for list commands, count is the number of int32 values in data; for others, such as
// the window design, count is itself the value. A case must therefore use only the view that fits
// its code.
void CCommonGame::SystemCommand(int32_t code, int32_t count, const void* data) {
  const auto* values = static_cast<const int32_t*>(data);
  const auto* text = static_cast<const char*>(data);
  // Fast skip counts only while skipping itself is on, so a script_.fastSkip left set after
  // skipping has ended has no effect here.
  const bool fastSkip = skipFlag_ && script_.fastSkip;
  switch (code) {
    case kMessageWithWindow:
      // The default for this kind of message is set first and the pending flag applied after it,
      // so that a show or hide request stored by an earlier command wins over the default. In the
      // other order the request would be lost.
      script_.messageWindowShown = 1;
      ApplyPendingWindowFlag();
      ShowMessage(code, count, text);
      return;
    case kMessageKind2:
    case kMessageKind3:
      script_.messageWindowShown = 0;
      ApplyPendingWindowFlag();
      ShowMessage(code, count, text);
      return;
    case kMessageCountDownWait: {
      ApplyPendingWindowFlag();
      const int32_t wait = Value(count, values, 0, 0);
      // Inside a back script the wait belongs to the back script's runner, and neither the message
      // screen nor the current mode is touched.
      if (backScriptFlag_) {
        BackScriptCountDownWait(wait);
        return;
      }
      if (CMessageScreen* screen = GetMessageScreen()) {
        screen->StartCountDownWait(wait);
        if (wait == 0) screen->Print();
      }
      // While skipping, or with a wait of 0, the mode is left alone, so the game does not stop on
      // the message screen for this wait.
      if (wait != 0 && !skipFlag_) {
        if (GetCurrentMode() != kMessageMode) SetNextMode(kMessageMode);
        RequestFullScreenUpdate();
      }
      return;
    }
    case kMessageCountUpWait:
      // Fast skip drops the wait completely, but a back script still gets it, whatever the skip
      // state.
      if (fastSkip && !backScriptFlag_) return;
      StartCountUpWait(Value(count, values, 0, 0), Value(count, values, 1, 0));
      if (backScriptFlag_) return;
      if (GetCurrentMode() != kMessageMode) SetNextMode(kMessageMode);
      RequestFullScreenUpdate();
      return;
    case kMessageChoiceList:
      ChoiceList(count, values);
      return;
    case kCommandMusic:
      MusicCommand(count, values);
      return;
    case kCommandCaptureScreen:
      if (fastSkip) return;
      RestoreWorkPictures();
      if (CPicture* exit = GetFadePicture(0)) CaptureScreenInto(exit);
      return;
    case kCommandResetAllLayers:
    case kCommandLayerEffect:
    case kCommandResetLayer:
    case kCommandLayerPicture:
    case kCommandLayerRects:
      LayerCommand(code, count, data);
      return;
    case kCommandMessageWindowOn:
      script_.messageWindowShown = 1;
      return;
    case kCommandCgSeen: {
      // Two separate conditions guard the seen mark: a back script needs backScriptSetCGOkFlag,
      // and skipping needs mustSetCGFlag. When both apply, both settings must be on.
      if (backScriptFlag_ && !config_.backScriptSetCGOkFlag) return;
      if (skipFlag_ && !config_.mustSetCGFlag) return;
      // Scripts count lists and pictures from 1, the system file from 0: the values 2 and 5 mark
      // picture 4 of list 1.
      if (systemFile_ && count >= 2 && values)
        systemFile_->SetCGFlag(values[0] - 1, values[1] - 1);
      return;
    }
    case kCommandFilmSeen:
      if (backScriptFlag_ && !config_.backScriptSetCGOkFlag) return;
      if (skipFlag_ && !config_.mustSetFilmFlag) return;
      if (systemFile_ && count >= 1 && values)
        systemFile_->SetFilmFlag(GetScriptNumber(scriptLevel_), values[0] - 1);
      return;
    case kCommandMessageState:
      MessageState(count, values);
      return;
    case kCommandMessageWindowMode:
      MessageWindowMode(count, values);
      return;
    case kCommandAutoMode:
      // The wanted state travels in count; 2 stands for off and becomes 0, and other numbers are
      // passed on unchanged.
      SetAutoMode(count == 2 ? 0 : count);
      return;
    case kCommandFrameTime: {
      // A missing value reads as -1, which leaves the frame time as it is. This keeps it apart
      // from an explicit 0, which goes back to the default.
      const int32_t ms = Value(count, values, 0, -1);
      if (ms > 0)
        SetFrameTime(ms);
      else if (ms == 0)
        ResetFrameTime();
      return;
    }
    case kCommandDefaultFrameTime:
      ResetFrameTime();
      return;
    case kCommandDebugLine:
      if (text && debugMode_) AddDebugLine(text);
      return;
    case kCommandDebugTitle1:
    case kCommandDebugTitle2: {
      std::array<char, 64>& title = script_.debugTitles[code == kCommandDebugTitle1 ? 0 : 1];
      // Clearing all 64 bytes and copying at most 62 leaves zeros at the end, so PrintDebugTitle
      // can append the array as a C string. The clearing also removes the rest of a longer earlier
      // title, and a null text leaves the title empty.
      title.fill(0);
      if (text) std::memcpy(title.data(), text, strnlen(text, 62));
      return;
    }
    case kCommandConfigMask:
      // A positive number replaces the mask and a negative one clears it; 0 changes nothing.
      if (count > 0) script_.configMask = count;
      if (count < 0) script_.configMask = 0;
      DebugValue("[configMask=%d]", count);
      return;
    case kCommandWindowDesign:
      DebugValue("[window=%d (script)]", count);
      SetScriptWindowNumber(count);
      return;
    case kCommandPlainValue1:
      SetStartValueA(count);
      return;
    case kCommandPlainValue2:
      SetStartValueB(count);
      return;
    case kCommandForcedMessageSpeed:
      // For this value and the three message locks below, -1 is the script's way to switch off,
      // stored as 0.
      forcedMessageSpeed_ = count == -1 ? 0 : count;
      return;
    case kCommandMessageControl2:
      messageLock2_ = count == -1 ? 0 : count;
      return;
    case kCommandMessageControl3:
      messageLock3_ = count == -1 ? 0 : count;
      return;
    case kCommandMessageControl4:
      messageLock4_ = count == -1 ? 0 : count;
      return;
    case kControlCallScript:
    case kControlCallScript2:
    case kControlJumpToScript:
      if (text) CallOrJumpScript(code, text);
      return;
    case kCommandVoice:
      VoiceCommand(count, values);
      return;
    case kCommandSoundEffect:
      SoundEffectCommand(count, values);
      return;
    default:
      return;
  }
}

// Hands the text to the message screen under a key with the script number in the upper 16 bits and
// the message id in the lower 16. Script 3 with message 5 gives 0x30005. Ids above 0xFFFF are cut
// to 16 bits in the key, while currentMessage keeps the whole id.
void CCommonGame::ShowMessage(int32_t kind, int32_t id, const char* text) {
  if (CMessageScreen* screen = GetMessageScreen())
    screen->SetText(kind, int32_t(uint32_t(GetScriptNumber(scriptLevel_)) << 16 | uint32_t(id & 0xFFFF)),
                    text ? text : "");
  script_.currentMessage = id;
  // While skipping, the message is at most marked as read and the mode stays, so the script runs
  // on without waiting for the player.
  if (skipFlag_) {
    SetMessageReadIfWanted(id, -1);
    return;
  }
  if (GetCurrentMode() != kMessageMode) SetNextMode(kMessageMode);
  RequestFullScreenUpdate();
}

// Uses up the stored request once: 0 hides the window, 1 shows it, and -1 means nothing is stored.
// Resetting it to -1 keeps it from affecting the message after next.
void CCommonGame::ApplyPendingWindowFlag() {
  if (script_.pendingWindowFlag == -1) return;
  if (script_.pendingWindowFlag == 0) script_.messageWindowShown = 0;
  if (script_.pendingWindowFlag == 1) script_.messageWindowShown = 1;
  script_.pendingWindowFlag = -1;
}

void CCommonGame::SetMessageReadIfWanted(int32_t message, int32_t script) {
  if (config_.mustSetMessageFlag) SetMessageRead(message, script);
}

// A script number of -1 stands for the script running at the current level; IsMessageRead follows
// the same rule.
void CCommonGame::SetMessageRead(int32_t message, int32_t script) {
  if (!systemFile_) return;
  systemFile_->SetMessageFlag(script == -1 ? GetScriptNumber(scriptLevel_) : script, message);
}

int CCommonGame::IsMessageRead(int32_t message, int32_t script) {
  // Without a system file each message counts as unread, so skipping limited to read text stops at
  // the first one.
  if (!systemFile_) return 0;
  return systemFile_->CheckMessageFlag(script == -1 ? GetScriptNumber(scriptLevel_) : script, message);
}

// The record holds n, m, then the string numbers with the prompts before the choices, then three
// trailing values. With n = 3 and m = 1, data[2] is the prompt, data[3] to data[5] are the
// choices, and the limit, default and id are at 6, 7 and 8. The window is hidden even when the
// record is then refused as too short.
void CCommonGame::ChoiceList(int32_t count, const int32_t* data) {
  script_.messageWindowShown = 0;
  if (!data || count < 2) return;
  // n choices and m prompt lines; the choice screen shows at most 64 entries.
  const int64_t n = data[0], m = data[1];
  // Then the time limit, the default choice and the choice-list id, which
  // finds the record again when a game saved at the choice is resumed.
  if (n < 0 || m < 0 || 2 + n + m > count) return;
  // The counts are cut to what the choice screen can hold, choices first, and prompts get the room
  // that is left. The sums were made in 64 bits, so huge counts could not overflow past the length
  // test.
  script_.choiceCount = int32_t(std::min<int64_t>(n, kMaxChoices));
  script_.promptCount = int32_t(std::min<int64_t>(m, kMaxChoices - script_.choiceCount));
  // After the strings: the time limit, the default choice and the choice-list id.
  const int32_t limit = Value(count, data, int32_t(2 + n + m), 0);
  // The trailing values are found with the uncut n and m, because the record keeps its full length
  // even when fewer entries are shown. Each one missing from a short record reads as 0.
  const int32_t defaultChoice = Value(count, data, int32_t(3 + n + m), 0);
  script_.choiceKey = Value(count, data, int32_t(4 + n + m), 0);
  if (CChoiceScreen* choice = GetChoiceScreen()) {
    // The back log call comes before SetCounts and SetChoiceText replace the screen's entries;
    // moving it below them would change what the screen holds when it is called.
    choice->AddPromptToBackLog();
    choice->SetCounts(script_.choiceCount, script_.promptCount);
    CScriptMachine* machine = GetCurrentMachine();
    const int32_t shown = script_.promptCount + script_.choiceCount;
    for (int32_t i = 0; i < shown; ++i) {
      const char* text = machine ? machine->GetString(data[2 + i]) : nullptr;
      // A prompt's first byte is dropped, while a choice keeps its text whole. The test for an
      // empty string keeps the pointer from stepping over the terminator.
      if (text && i < script_.promptCount && text[0]) ++text;
      choice->SetChoiceText(i, text ? text : "");
    }
    choice->SetTimeLimit(limit, defaultChoice == 0 ? script_.choiceCount + 1 : defaultChoice);
  }
  // Skipping ends at a choice, so the script does not race on past a decision the player has to
  // make.
  skipFlag_ = 0;
  script_.fastSkip = 0;
  SetNextMode(kChoiceMode);
}

// The first value selects the action: a positive number is a track counted from 1, -1 stops the
// music and -2 changes the volume.
void CCommonGame::MusicCommand(int32_t count, const int32_t* data) {
  if (!data || count < 1) return;
  const int32_t n = data[0];
  const bool fastSkip = skipFlag_ && script_.fastSkip;
  if (n > 0) {
    // A track passed over in fast skip is counted as played only when mustSetMusicFlag asks for
    // it.
    if ((!fastSkip || config_.mustSetMusicFlag) && systemFile_) systemFile_->CountMusicPlay(n - 1);
    // The track and its loop value are noted before the fast-skip return, so they are up to date
    // even though nothing is played during the skip.
    script_.musicToRestore = n - 1;
    script_.musicLoopsToRestore = Value(count, data, 1, 0);
  }
  if (fastSkip) return;
  if (n == -1) {
    StopMusic(count > 1 ? data[1] : -1);
  } else if (n == -2) {
    // The script's volume is shifted by system setting 100 and then kept within 1 to 100: 80 with
    // a setting of 30 gives 110 and so 100. The result never reaches 0, so this command cannot
    // mute fully.
    if (count >= 2 && GetMusicPlayer())
      GetMusicPlayer()->SetVolume(std::clamp(data[1] + GetSystemSetting(100), 1, 100));
  } else if (GetSystemSetting(200)) {
    PlayMusic(n - 1, Value(count, data, 1, 0), Value(count, data, 2, -9999), Value(count, data, 3, -1),
              Value(count, data, 4, -1));
  }
}

void CCommonGame::MessageState(int32_t count, const int32_t* data) {
  if (count <= 0 || !data) {
    messageVoiced_ = 0;
    return;
  }
  const int32_t m = data[0];
  script_.currentMessage = m;
  // With skipUnreadOnly set, arriving at a message not yet read ends both kinds of skipping.
  // Message -1 has no read mark and is let through.
  if (m != -1 && skipFlag_ && script_.skipUnreadOnly && !IsMessageRead(m, -1)) {
    skipFlag_ = 0;
    script_.fastSkip = 0;
  }
  // The second value is one higher than the flag it stores: 1 asks for hidden (0) and 2 for shown
  // (1). A missing value or 0 removes a waiting request.
  const int32_t w = Value(count, data, 1, 0);
  if (count > 1 && w != 0) {
    if (w == 1) script_.pendingWindowFlag = 0;
    if (w == 2) script_.pendingWindowFlag = 1;
  } else {
    script_.pendingWindowFlag = -1;
  }
  messageVoiced_ = 0;
}

void CCommonGame::MessageWindowMode(int32_t count, const int32_t* data) {
  if (count <= 0 || !data) return;
  const int32_t m = data[0];
  // When the second value is missing, 3 stands in for it; unless the third value is 1 or 2, this
  // leaves the window hidden, because only 0 shows it.
  const int32_t a = Value(count, data, 1, 3);
  const int32_t p = Value(count, data, 2, -1);
  // Unlike MessageState, an unread message ends only the fast skip here, and ordinary skipping
  // goes on.
  if (m != -1 && skipFlag_ && script_.skipUnreadOnly && script_.fastSkip && !IsMessageRead(m, -1))
    script_.fastSkip = 0;
  script_.pendingWindowFlag = p;
  if (p == 1)
    script_.messageWindowShown = 0;
  else if (p == 2)
    script_.messageWindowShown = 1;
  else
    script_.messageWindowShown = a == 0 ? 1 : 0;
}

void CCommonGame::SetCommandText(int32_t code, int32_t, const char* text) {
  if (code == kCommandVoice) script_.voiceFileName = text;
}

// Any user command ends skipping. A command bound to a mode by LoadScriptTables opens that screen;
// the others go to OnUserCommand. The exit picture is captured and the parameters are set before
// the mode changes.
void CCommonGame::UserCommand(int32_t id, int32_t count, const int32_t* values) {
  skipFlag_ = 0;
  script_.fastSkip = 0;
  script_.skipAll = 0;
  const int32_t m = FindDefaultCommandMode(id);
  if (m < 0) {
    OnUserCommand(id, count, values);
    return;
  }
  CaptureExitPicture();
  if (CCommonGeneral* screen = GetModeClass(m)) screen->SetCallParameters(count, values);
  SetNextMode(m);
}

void CCommonGame::UserFunction(int32_t id, int32_t count, const int32_t* values) {
  // The order must match kBuiltinFunctionNames in the construction code, since these values index
  // builtinFunctions_. The first two names have no case here, so their ids end in OnUserFunction
  // like those of the game's own functions.
  enum { kAdjustDate, kSetScene, kSaveSystemFile, kLayer, kStopF5 };
  // Negative ids leave first because a built-in name missing from the function table is stored as
  // -1. Without this test an id of -1 would match such an entry.
  if (id < 0) {
    OnUserFunction(id, count, values);
    return;
  }
  if (id == builtinFunctions_[kStopF5]) {
    script_.skipUnreadOnly = 0;
    script_.skipAll = 0;
    skipFlag_ = 0;
    script_.fastSkip = 0;
    return;
  }
  if (id == builtinFunctions_[kSaveSystemFile]) {
    SaveSystemFile();
    return;
  }
  if (id == builtinFunctions_[kLayer]) {
    if (count < 1 || !values) return;
    // The first value is the layer and the second says whether it is shown, with shown as the
    // default. The values 3 and 0 set bit 3 (8) in layerHidden. The mask with 31 keeps the shift
    // within 32 bits, so layer 33 falls on the bit of layer 1.
    const int32_t layer = values[0];
    const int32_t shown = count < 2 ? 1 : values[1];
    const uint32_t bit = 1u << (uint32_t(layer) & 31);
    SetLayerVisibility(shown ? script_.layerHidden & ~bit : script_.layerHidden | bit);
    return;
  }
  OnUserFunction(id, count, values);
}

// A number outside the variables that has bit 15 set is a literal: 0x8005 gives 5. As -1 has that
// bit too and would give 32767, a lookup result has to be tested before it is read, as GetWeekday
// does.
int32_t CCommonGame::GetVariable(int32_t n) {
  if (n >= 0 && n < kVariableCount) return variables_[size_t(n)];
  if (n & 0x8000) return n & 0x7FFF;
  return 0;
}

void CCommonGame::SetVariable(int32_t n, int32_t value) {
  // Writing outside the range does nothing, so callers can pass the -1 of a name that was not
  // found without testing it.
  if (n >= 0 && n < kVariableCount) variables_[size_t(n)] = value;
}

int32_t CCommonGame::GetVariableNumber(const char* name) {
  return variableNames_ ? variableNames_->Find(name) : -1;
}

// Needs variableNames_, so LoadScriptTables calls it right after making that object.
// SetCalendarStart relies on the numbers found here.
void CCommonGame::FindDateVariables() {
  for (int32_t s : kCalendarLookups) script_.specials[size_t(s)] = GetVariableNumber(kSpecialNames[s]);
}

void CCommonGame::FindSpecialVariables() {
  for (int32_t s : kOtherLookups) script_.specials[size_t(s)] = GetVariableNumber(kSpecialNames[s]);
  for (int32_t d = 0; d < 5; ++d) {
    script_.specials[size_t(kExpMode1 + d)] = GetVariableNumber(kSpecialNames[kExpMode1 + d]);
    script_.specials[size_t(kExpCheck1 + d)] = GetVariableNumber(kSpecialNames[kExpCheck1 + d]);
  }
}

void CCommonGame::SetListenMusicVariables(int32_t mode, int32_t number) {
  SetVariable(script_.specials[kListenMusicMode], mode);
  SetVariable(script_.specials[kListenMusicNumber], number);
}

void CCommonGame::SetCalendarStart() {
  // Dates are month times 100 plus day, so 101 is the first of January.
  SetVariable(script_.specials[kDate], 101);
  SetVariable(script_.specials[kYear], 2000);
}

// Draws of 30000 and more are thrown away so that each result comes from the same number of draws:
// 5 comes from 5, 10005 and 20005. After 49 further tries one last draw is taken as it is, which
// bounds the loop; the remainder still keeps it below 10000.
int32_t CCommonGame::RandomValue() {
  int32_t r = base::Rand();
  for (int tries = 1; r >= 30000 && tries < 50; ++tries) r = base::Rand();
  if (r >= 30000) r = base::Rand();
  return r % 10000;
}

// Compares the variable's number with those found by name at start, and a match is computed
// instead of read. Negative numbers skip the search, because a special name the game does not
// define is held as -1 and would match.
int32_t CCommonGame::GetSpecialVariable(int32_t n) {
  int32_t which = -1;
  if (n >= 0) {
    for (int32_t i = 0; i < kDate; ++i) {
      if (script_.specials[size_t(i)] == n) {
        which = i;
        break;
      }
    }
  }
  if (which < 0) return GetVariable(n);
  // A game without a date variable is treated as being on the first of January.
  const int32_t date = script_.specials[kDate] >= 0 ? GetVariable(script_.specials[kDate]) : 101;
  switch (which) {
    case kRnd:
      return RandomValue();
    case kWeek:
      return GetWeekday(date);
    case kHoliday: {
      const int32_t w = GetWeekday(date);
      // Saturday (6) and Sunday (0) count as holidays before the fixed dates are looked at.
      return w == 0 || w == 6 ? 1 : IsHolidayDate(date / 100, date % 100);
    }
    case kMouseX:
      return mouseState_->GetPosition().x;
    case kMouseY:
      return mouseState_->GetPosition().y;
    case kWheel:
      return mouseState_->GetWheel();
    case kMode:
      return GetCurrentMode();
    case kDirect3D:
      return 2;
    case kPixelShader:
    case kVertexShader:
      return 0;
    default:
      break;
  }
  if (which >= kSystemYear && which < kSystemYear + 8) return GetSystemTimeValue(which - kSystemYear);
  if (which >= kTrig1 && which < kTrig1 + 3) return mouseState_->IsDown(which - kTrig1);
  if (which >= kClick1 && which < kClick1 + 3) return mouseState_->IsTriggered(which - kClick1);
  if (which >= kExpMode1 && which < kExpMode1 + 5) return GetSystemSetting(300 + which - kExpMode1);
  // Only the five expcheck entries can get this far, so no range test is needed; they read
  // settings 400 to 404. A new computed entry needs its own case above, or it would end up here.
  return GetSystemSetting(400 + which - kExpCheck1);
}

int32_t CCommonGame::GetSystemTimeValue(int32_t n) const {
  const host::LocalTime t = host::GetLocalTime();
  // The order must match the system time names, because GetSpecialVariable passes the distance
  // from kSystemYear as the index.
  const uint16_t fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.dayOfWeek, t.milliseconds};
  return n >= 0 && n < 8 ? fields[n] : 0;
}

int32_t CCommonGame::GetWeekday(int32_t date) {
  const int32_t m = date / 100, day = date % 100;
  if (m < 1 || m > 12) return 0;
  const int32_t yearVar = script_.specials[kYear];
  // Without a year variable the table for 2000 is used: 320 is the 20th of March, so 3 + 19 = 22,
  // and modulo 7 that is 1, a Monday.
  if (yearVar < 0) return ((kFirstWeekday2000[m - 1] + day - 1) % 7 + 7) % 7;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the year. For the first of January 2000, y is 1999 and mm 13, and the sum is 1999 +
  // 35 + 4 + 499 + 1 - 19 = 2519, which modulo 7 is 6, a Saturday.
  const int64_t y = int64_t(GetVariable(yearVar)) - (m < 3 ? 1 : 0);
  const int64_t mm = m < 3 ? m + 12 : m;
  const int64_t w = y + (13 * mm + 8) / 5 + y / 400 + y / 4 + day - y / 100;
  // The second modulo brings a negative remainder back into 0 to 6, which a year variable below
  // zero could cause.
  return int32_t((w % 7 + 7) % 7);
}

int CCommonGame::IsHolidayDate(int32_t month, int32_t day) {
  for (const MonthDay& h : kHolidays)
    if (h.month == month && h.day == day) return 1;
  return 0;
}

// Matches the first two characters of the voice file name, ignoring ASCII case, against each even
// token from 2 on. Token 2 gives character 1 and token 4 character 2; the first pair of tokens is
// never searched. The first match wins, so two names with the same beginning cannot be told apart.
int32_t CCommonGame::FindCharacter(const char* voiceFileName) const {
  const CTextTable* names = tables_.charaName.get();
  if (!voiceFileName || !voiceFileName[0] || !names) return -1;
  for (int32_t at = 2; at < names->GetCount(); at += 2) {
    const char* name = names->GetToken(at);
    if (!name) continue;
    if (name[0] && AsciiLower(name[0]) == AsciiLower(voiceFileName[0]) &&
        AsciiLower(name[1]) == AsciiLower(voiceFileName[1]))
      return at / 2;
  }
  return -1;
}

int CCommonGame::IsVoiceCut(const char* voiceFileName) {
  // A file name that matches no character is never cut. Otherwise the character number indexes the
  // voice switches directly, unless the configuration screen maps it to a button, whose number is
  // lowered by one.
  int32_t k = FindCharacter(voiceFileName);
  if (k < 0) return 0;
  // With a configuration screen a character follows the switch of its voice button.
  if (auto* config = dynamic_cast<CConfigScreen*>(GetModeClass(mode::kConfig)))
    k = config->GetVoiceButtonOfCharacter(k) - 1;
  return IsVoiceOn(k) ? 0 : 1;
}

void CCommonGame::StoreFunctionArguments(int32_t count, const int32_t* values) {
  // A null list counts as empty, a negative count becomes 0, and no more than 256 values are kept.
  // The old arguments are replaced in each case.
  const int32_t n = values ? std::clamp(count, 0, 256) : 0;
  functionArguments_.assign(values, values + n);
}

void CCommonGame::AddDebugLine(const char* text) {
  if (!text) return;
  // The text goes in as an argument and not as the format, so a percent sign in a script's line is
  // printed as it is.
  host::DebugLog("%s", text);
  debugText_->AddLine(text);
}

void CCommonGame::PrintDebugTitle() {
  // At level 0 the first token of the project table serves as the script name; a negative script
  // number leaves the title empty.
  const int32_t s = scriptLevel_ == 0 ? 0 : GetScriptNumber(scriptLevel_);
  if (s < 0) {
    debugText_->SetTitle("");
    return;
  }
  const char* name = tables_.project ? tables_.project->GetToken(s) : nullptr;
  // "%s【%s】%s"
  std::string title = name ? name : "";
  title += enc::GetBuiltInTexts().titleOpen;
  title += script_.debugTitles[0].data();
  title += enc::GetBuiltInTexts().titleClose;
  title += script_.debugTitles[1].data();
  debugText_->SetTitle(std::move(title));
}
