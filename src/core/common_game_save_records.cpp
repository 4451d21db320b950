// The game's records of a saved game: the game status, the variables and the
// message page, filled from the running game (the script position from the
// save point) and restored into it. A load first checks every value that the
// restore uses as a count, an index or a file name (CheckLoadRecords), so
// that a file which passes restores whole and one which fails changes
// nothing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "core/choice_screen.h"
#include "core/common_game.h"
#include "core/message_screen.h"
#include "core/save_records.h"
#include "core/script_machine.h"
#include "effects/effect_facade.h"
#include "host/game_folder.h"
#include "sysdata/system_file.h"
#include "text/text_writer.h"

using namespace saverec;

namespace {

constexpr int32_t kMessageMode = 10;
constexpr int32_t kChoiceMode = 9;
constexpr int32_t kCommentLength = 30;
constexpr int32_t kMaxFrameTime = 60000;

// Offsets count bytes from the pointer given. For a whole record that includes its header, so
// payload offsets need kHeaderBytes added.
int32_t Get(const uint8_t* record, size_t offset) { return base::LoadI32(record + offset); }
void Put(uint8_t* record, size_t offset, int32_t value) { base::StoreI32(record + offset, value); }

// The text of a field: what stands before its first zero byte, at most room bytes.
std::string_view FieldText(const uint8_t* field, size_t room) {
  const auto* text = reinterpret_cast<const char*>(field);
  return std::string_view(text, strnlen(text, room));
}

// Copies at most limit bytes of text into a zeroed field.
void PutText(uint8_t* field, std::string_view text, size_t limit) {
  // Writes no zero byte of its own: the field must be zeroed beforehand and the limit must be
  // smaller than the field, or the text runs on into what follows.
  std::memcpy(field, text.data(), std::min(text.size(), limit));
}

bool IsTerminated(const uint8_t* field, size_t room) { return std::memchr(field, 0, room) != nullptr; }

// A stored name is empty (no picture, no voice) or a path inside the game folder.
bool IsUsableName(const uint8_t* field, size_t room) {
  // FieldText would quietly cut an unterminated name at the end of the field, so this is refused
  // before the text is judged as a path.
  if (!IsTerminated(field, room)) return false;
  const std::string_view name = FieldText(field, room);
  return name.empty() || host::IsSafeGamePath(name);
}

// A sound or voice channel as the game stores it: every word inside the range
// its commands keep them to, the words past the record's fields zero.
bool IsStoredChannel(const uint8_t* channel) {
  for (size_t w = 0; w < kChannelWords; ++w) {
    const int32_t v = Get(channel, w * 4);
    // Widened to 64 bits before abs, because -2147483648 has no positive counterpart in 32 bits.
    if (w < size_t(CCommonGame::kRecordFields) ? std::abs(int64_t(v)) > CCommonGame::kChannelWordLimit : v != 0)
      return false;
  }
  return true;
}

}  // namespace

// Mixes two sources: script level, numbers, positions, call stacks and the window flag come from
// the save point, the rest from the running game. Fields whose source is absent, such as the date
// or the message screen, are not written and keep what the caller put there, so the record should
// arrive zeroed.
int CCommonGame::FillGameStatus(uint8_t* record) {
  if (!record) return 0;
  const int32_t dateVar = GetDateVariableNumber();
  if (dateVar >= 0) {
    // The date is month times 100 plus day: 1225 is stored as month 12 and day 25.
    const int32_t date = GetVariable(dateVar);
    Put(record, kGameMonth, date / 100);
    Put(record, kGameDay, date % 100);
    Put(record, kGameWeekday, GetWeekday(date));
  }
  Put(record, kSavedMode, saveSourceMode_);
  Put(record, kScriptLevel, savePoint_.scriptLevel);
  // Numbers are kept for levels 1 and 2 only; level 0 gets no number here, and RestoreGameStatus
  // does not reload its script.
  Put(record, kScriptNumber1, savePoint_.scriptNumbers[1]);
  Put(record, kScriptNumber2, savePoint_.scriptNumbers[2]);
  Put(record, kCurrentMessage, script_.currentMessage);
  if (const CMessageScreen* screen = GetMessageScreen()) {
    Put(record, kLineCount, screen->GetLineCount());
    Put(record, kMessageKind, screen->GetMessageKind());
  }
  Put(record, kChoiceKey, script_.choiceKey);
  // The total includes the prompt lines, and the restore subtracts them again: 4 choices and 1
  // prompt are stored as 5 and 1, and 5 - 1 gives back 4.
  Put(record, kChoiceTotal, script_.choiceCount + script_.promptCount);
  Put(record, kPromptCount, script_.promptCount);
  Put(record, kMusic, script_.musicToRestore);
  Put(record, kMusicLoops, script_.musicLoopsToRestore);
  Put(record, kWindowShown, savePoint_.messageWindowShown);
  Put(record, kFrameTime, frame_.frameTime);
  Put(record, kSpecialNumber, RefreshSpecialNumber());
  Put(record, kSelectedHeroine, selectedHeroine_);
  // A bit mask stored as a signed word; the restore casts it back to unsigned, so the top bit
  // survives.
  Put(record, kLayerHidden, int32_t(script_.layerHidden));
  for (size_t c = 0; c < kChannelCount; ++c) {
    for (size_t w = 0; w < kChannelWords; ++w) {
      Put(record, kSoundRecordsAt + (c * kChannelWords + w) * 4, soundChannels_.effects[c][w]);
      Put(record, kVoiceRecordsAt + (c * kChannelWords + w) * 4, soundChannels_.voices[c][w]);
    }
    std::memcpy(record + kVoiceNamesAt + c * kVoiceNameBytes, soundChannels_.voiceNames[c].data(), kVoiceNameBytes);
  }
  Put(record, kWindowNumber, script_.windowNumber);
  Put(record, kPlainValueB, startValueB_);
  Put(record, kPlainValueA, startValueA_);
  if (const char* comment = GetSaveComment()) PutText(record + kComment, comment, kCommentLength);
  // One byte less than the field, so a name of full length still ends in a zero byte.
  if (systemFile_) {
    PutText(record + kFamilyName, systemFile_->GetHeroFamilyName(), kHeroNameBytes - 1);
    PutText(record + kGivenName, systemFile_->GetHeroGivenName(), kHeroNameBytes - 1);
  }
  for (size_t level = 0; level < size_t(kScriptLevels); ++level) {
    Put(record, kPCs + level * 4, savePoint_.pcs[level]);
    Put(record, kCallDepths[level], savePoint_.callDepths[level]);
    for (size_t i = 0; i < size_t(kSavedReturnEntries); ++i)
      Put(record, kReturnStacks[level] + i * 4, savePoint_.returnStacks[level][i]);
  }
  Put(record, kConfigMask, script_.configMask);
  // The timer fields mean something only for a save made at a choice. RestoreGameStatus reads them
  // under the same condition.
  if (const CChoiceScreen* choice = GetChoiceScreen(); choice && saveSourceMode_ == kChoiceMode) {
    Put(record, kChoiceTimeLimit, choice->GetTimeLimit());
    Put(record, kChoiceDefault, choice->GetDefaultAnswer());
    Put(record, kChoiceRemaining, choice->GetRemainingTime());
  }
  Put(record, kMessageControls, forcedMessageSpeed_);
  Put(record, kMessageControls + 4, messageLock2_);
  Put(record, kMessageControls + 8, messageLock3_);
  return 1;
}

int CCommonGame::FillGameVar(uint8_t* record) {
  // Writes the whole table, including 200-299, although RestoreGameVar skips that range. This
  // keeps a variable's offset a plain multiple of its number.
  if (!record) return 0;
  for (size_t n = 0; n < kVariableCount; ++n) Put(record, kHeaderBytes + n * 4, variables_[n]);
  return 1;
}

int CCommonGame::FillMessage(uint8_t* record) {
  if (!record) return 0;
  // A save made at a choice keeps the choice screen's entries, the message
  // page otherwise.
  auto put = [record](int32_t i, const char* line) {
    uint8_t* field = record + kHeaderBytes + size_t(i) * kMessageLineBytes;
    // Cuts the text two bytes short of the field, so two zero bytes remain at its end.
    // RestoreMessage reads with the same limit.
    PutText(field, FieldText(reinterpret_cast<const uint8_t*>(line), kMessageLineBytes), kMessageLineBytes - 2);
  };
  if (saveSourceMode_ == kChoiceMode) {
    const CChoiceScreen* choice = GetChoiceScreen();
    if (!choice) return 1;
    // Choices and prompt lines share one list, so their sum is the number of entries to store,
    // held to the lines the record has room for.
    const int32_t count =
        std::clamp(choice->GetChoiceCount() + choice->GetPromptLineCount(), 0, int32_t(kMessageLines));
    for (int32_t i = 0; i < count; ++i)
      if (const char* entry = choice->GetChoiceText(i)) put(i, entry);
    return 1;
  }
  const CMessageScreen* screen = GetMessageScreen();
  if (!screen) return 1;
  const int32_t count = std::clamp(screen->GetLineCount(), 0, int32_t(kMessageLines));
  for (int32_t i = 0; i < count; ++i) {
    const char* line = screen->GetLine(i);
    // The first missing line ends the page, whereas the choice branch above skips a missing entry
    // and goes on.
    if (!line) break;
    put(i, line);
  }
  return 1;
}

// OMAKECLASS and the extension blocks are handed over as their payloads.
int CCommonGame::FillOmakeClass(uint8_t* payload) {
  if (!payload) return 0;
  for (int32_t m = 0; m < kModeCount; ++m)
    for (int32_t n = 0; n < kOverlayCount; ++n)
      Put(payload, size_t(m * kOverlayCount + n) * 4, modes_.overlays[size_t(m)][size_t(n)]);
  return 1;
}

// Takes the payload without its header and mirrors the order of FillOmakeClass: mode by mode, with
// kOverlayCount entries for each. Values are taken as they are; CheckLoadRecords is where their
// range is tested.
int CCommonGame::RestoreOmakeClass(const uint8_t* payload) {
  if (!payload) return 0;
  for (int32_t m = 0; m < kModeCount; ++m)
    for (int32_t n = 0; n < kOverlayCount; ++n)
      modes_.overlays[size_t(m)][size_t(n)] = Get(payload, size_t(m * kOverlayCount + n) * 4);
  return 1;
}

int CCommonGame::RestoreInfo(const uint8_t* record) {
  if (!record) return 0;
  // RestoreGameStatus reads this version to decide whether to look up the message or choice, so
  // the info record has to be restored first.
  loadedVersion_ = Get(record, kInfoVersion);
  return 1;
}

// Reads without changing the game, which lets a bad record be refused while the running game is
// still whole. Its limits must stay in step with what RestoreGameStatus does with the same fields.
int CCommonGame::CheckGameStatusRecord(const uint8_t* s) const {
  if (!s) return 0;
  if (!IsModeNumber(Get(s, kSavedMode))) return 0;
  const int32_t level = Get(s, kScriptLevel);
  if (level < 0 || level >= kScriptLevels) return 0;
  // The scripts of the called levels must be there to be loaded.
  for (int32_t l = 1; l <= level; ++l) {
    // Level 1 uses the first stored number and a higher level the second, the same choice that
    // RestoreGameStatus makes.
    const int32_t number = Get(s, l == 1 ? kScriptNumber1 : kScriptNumber2);
    const CTextTable* project = tables_.project.get();
    const char* name = project ? project->GetToken(number) : nullptr;
    if (!name || !GetScriptMachine(l)) return 0;
    const std::string path = "spt\\" + std::string(name) + ".spt";
    if (!host::IsSafeGamePath(path) || !host::GameFileExists(path)) return 0;
  }
  for (size_t l = 0; l < size_t(kScriptLevels); ++l) {
    const int32_t depth = Get(s, kCallDepths[l]);
    if (depth < 0 || depth > CScriptMachine::kMaxCallDepth || Get(s, kPCs + l * 4) < 0) return 0;
    // Looks at the return entries in use: with a depth of 2, entries 0 and 1 must not be negative.
    for (int32_t i = 0; i < depth; ++i)
      if (Get(s, kReturnStacks[l] + size_t(i) * 4) < 0) return 0;
  }
  const int32_t lines = Get(s, kLineCount), total = Get(s, kChoiceTotal), prompts = Get(s, kPromptCount);
  if (lines < 0 || lines > int32_t(kMessageLines)) return 0;
  // Prompts are part of the total, so more prompts than entries would leave a negative number of
  // choices.
  if (total < 0 || total > kMaxChoices || prompts < 0 || prompts > total) return 0;
  const int32_t kind = Get(s, kMessageKind);
  // The kind matters only when the game resumes in the message screen. There it is 0 or one of the
  // three values from 0x22220001 to 0x22220003; in another mode the field is not judged.
  if (Get(s, kSavedMode) == kMessageMode && kind != 0 && (kind < 0x22220001 || kind > 0x22220003)) return 0;
  const int32_t music = Get(s, kMusic);
  // Without a music list the count is 0, and then only -1, no music, passes the test below.
  const int32_t musicCount = tables_.bgmList ? tables_.bgmList->GetCount() : 0;
  if (music < -1 || music >= musicCount) return 0;
  const int32_t frameTime = Get(s, kFrameTime);
  // A frame time of 0 is allowed and makes the restore keep the present one.
  if (frameTime < 0 || frameTime > kMaxFrameTime) return 0;
  if (!IsTerminated(s + kComment, kCommentBytes)) return 0;
  for (size_t c = 0; c < kChannelCount; ++c) {
    if (!IsUsableName(s + kVoiceNamesAt + c * kVoiceNameBytes, kVoiceNameBytes)) return 0;
    if (!IsStoredChannel(s + kSoundRecordsAt + c * kChannelWords * 4) ||
        !IsStoredChannel(s + kVoiceRecordsAt + c * kChannelWords * 4))
      return 0;
  }
  return 1;
}

// Meant to run before any of the Restore methods, since they write straight into the running game
// and have no way back. The overlay record may be missing, in which case its check is skipped; a
// missing record of the other kinds tested here refuses the load.
int CCommonGame::CheckLoadRecords(const RecordSet& records) const {
  if (!records.gameVar || !records.effect || !records.effectFileName || !records.message) return 0;
  if (!CheckGameStatusRecord(records.gameStatus)) return 0;
  for (size_t layer = 0; layer < size_t(kEffectLayerCount); ++layer)
    if (!IsUsableName(records.effectFileName + kHeaderBytes + layer * kLayerNameBytes, kLayerNameBytes)) return 0;
  // An overlay entry names a mode (number x 256 + flag bits) or nothing.
  if (records.omakeClass) {
    for (size_t i = 0; i < size_t(kModeCount) * kOverlayCount; ++i) {
      // This is the whole record, so the header is skipped here, while RestoreOmakeClass gets a
      // pointer already past it.
      const int32_t entry = Get(records.omakeClass, kHeaderBytes + i * 4);
      // Negative entries need their own test: -1 shifted right stays -1 and would pass the upper
      // limit. A valid 0x0A03 gives mode 10.
      if (entry < 0 || (entry >> 8) >= kModeCount) return 0;
    }
  }
  // Without an effect object there is nothing to compare the layers with, and the record passes
  // unchecked.
  if (effects_ && !effects_->CheckStoredLayers({records.effect + kHeaderBytes, kEffectBytes - kHeaderBytes}))
    return 0;
  return 1;
}

// Scripts are loaded before positions and call stacks are set, so these are applied to the script
// they belong to. The mode comes after the counts, since the screens are given values kept in
// script_. The clamps hold levels and counts in range even for a record that did not go through
// CheckLoadRecords.
int CCommonGame::RestoreGameStatus(const uint8_t* s) {
  if (!s) return 0;
  scriptLevel_ = std::clamp(Get(s, kScriptLevel), 0, kScriptLevels - 1);
  selectedHeroine_ = Get(s, kSelectedHeroine);
  for (int32_t l = 1; l <= scriptLevel_; ++l) {
    const int32_t number = Get(s, l == 1 ? kScriptNumber1 : kScriptNumber2);
    script_.scriptNumbers[size_t(l)] = number;
    const CTextTable* project = GetProjectTable();
    const char* name = project ? project->GetToken(number) : nullptr;
    CScriptMachine* machine = GetScriptMachine(l);
    if (machine && name) machine->LoadScript(("spt\\" + std::string(name) + ".spt").c_str());
  }
  SetLayerVisibility(uint32_t(Get(s, kLayerHidden)));
  for (size_t c = 0; c < kChannelCount; ++c) {
    for (size_t w = 0; w < kChannelWords; ++w) {
      soundChannels_.effects[c][w] = Get(s, kSoundRecordsAt + (c * kChannelWords + w) * 4);
      soundChannels_.voices[c][w] = Get(s, kVoiceRecordsAt + (c * kChannelWords + w) * 4);
    }
    auto& name = soundChannels_.voiceNames[c];
    std::memcpy(name.data(), s + kVoiceNamesAt + c * kVoiceNameBytes, kVoiceNameBytes);
    // Ends the name whatever the record held, so later readers of the field find a zero byte
    // inside it.
    name[kVoiceNameBytes - 2] = name[kVoiceNameBytes - 1] = 0;
  }
  script_.configMask = Get(s, kConfigMask);
  script_.messageWindowShown = Get(s, kWindowShown);
  SetScriptWindowNumber(Get(s, kWindowNumber));
  startValueA_ = Get(s, kPlainValueA);
  startValueB_ = Get(s, kPlainValueB);
  forcedMessageSpeed_ = Get(s, kMessageControls);
  messageLock2_ = Get(s, kMessageControls + 4);
  messageLock3_ = Get(s, kMessageControls + 8);
  for (int32_t l = 0; l < kScriptLevels; ++l) {
    CScriptMachine* machine = GetScriptMachine(l);
    if (!machine) continue;
    const auto level = size_t(l);
    machine->SetPC(Get(s, kPCs + level * 4));
    machine->SetCallDepth(Get(s, kCallDepths[level]));
    for (int32_t i = 0; i < kSavedReturnEntries; ++i)
      machine->SetReturnEntry(i, Get(s, kReturnStacks[level] + size_t(i) * 4));
  }
  script_.lineCount = std::clamp(Get(s, kLineCount), 0, int32_t(kMessageLines));
  const int32_t total = std::clamp(Get(s, kChoiceTotal), 0, kMaxChoices);
  // Clamped to the total so that the subtraction below cannot go negative: a total of 3 with 5
  // prompts becomes 3 prompts and 0 choices.
  script_.promptCount = std::clamp(Get(s, kPromptCount), 0, total);
  script_.choiceCount = total - script_.promptCount;
  specialNumber_ = Get(s, kSpecialNumber);

  script_.musicToRestore = Get(s, kMusic);
  script_.musicLoopsToRestore = Get(s, kMusicLoops);
  // -1 stands for no music, so what is playing now is stopped instead of being left to run into
  // the loaded game.
  if (script_.musicToRestore == -1)
    StopMusic(-1);
  else
    PlayMusic(script_.musicToRestore, script_.musicLoopsToRestore, -9999, -1, -1);

  script_.currentMessage = Get(s, kCurrentMessage);
  script_.choiceKey = Get(s, kChoiceKey);

  const int32_t savedMode = Get(s, kSavedMode);
  // Writes level 0 directly, because SetCurrentMode would write to whichever level is current, and
  // that need not be 0 when a load begins.
  modes_.currentMode[0] = savedMode;
  if (savedMode == kChoiceMode || savedMode == kMessageMode || savedMode == mode::kSelectPlace ||
      savedMode == mode::kSelectHeroin || (savedMode >= 50 && savedMode <= 99))
    modes_.lastGameMode = savedMode;
  CScriptMachine* machine = GetCurrentMachine();
  if (savedMode == kMessageMode) {
    if (CMessageScreen* screen = GetMessageScreen()) {
      screen->SetMessageKind(Get(s, kMessageKind));
      screen->SetLineCount(script_.lineCount);
    }
    // Comes after the stored positions were set on the machines. For a version below 1 no lookup
    // is made and the stored position stands.
    if (loadedVersion_ >= 1 && machine) machine->FindMessage(script_.currentMessage);
  }
  if (savedMode == kChoiceMode) {
    if (CChoiceScreen* choice = GetChoiceScreen()) {
      choice->SetCounts(script_.choiceCount, script_.promptCount);
      // The limit must be set before the remaining time, which is clamped against GetTimeLimit: a
      // stored 900 with a limit of 600 becomes 600.
      choice->SetTimeLimit(Get(s, kChoiceTimeLimit), Get(s, kChoiceDefault));
      // The time left is within the limit: what runs out cannot be more.
      choice->SetRemainingTime(std::clamp(Get(s, kChoiceRemaining), 0, std::max(choice->GetTimeLimit(), 0)));
    }
    if (loadedVersion_ >= 1 && machine) machine->FindChoice(script_.choiceKey);
  }

  // The hero names go to the text writer, which puts them into the text, and
  // to the system file.
  const std::string familyName(FieldText(s + kFamilyName, kHeroNameBytes));
  // Copied into a string because the field may be filled to its last byte, and the setters below
  // need text that ends in a zero byte.
  const std::string givenName(FieldText(s + kGivenName, kHeroNameBytes));
  CTextWriter::SetFamilyName(familyName.c_str());
  CTextWriter::SetGivenName(givenName.c_str());
  if (systemFile_) {
    systemFile_->SetHeroFamilyName(familyName);
    systemFile_->SetHeroGivenName(givenName);
  }
  const int32_t frameTime = Get(s, kFrameTime);
  // 0 leaves the frame time as it is, and the upper limit is the one CheckGameStatusRecord tests.
  if (frameTime > 0) SetFrameTime(std::min(frameTime, kMaxFrameTime));
  return 1;
}

// Variables 199 and 300 are restored while 200 and 299 keep their present values, so loading an
// older game does not undo them.
int CCommonGame::RestoreGameVar(const uint8_t* record) {
  if (!record) return 0;
  // The system variables 200-299 belong to the system file, not to one game.
  for (size_t n = 0; n < kVariableCount; ++n)
    if (n < 200 || n >= 300) variables_[n] = Get(record, kHeaderBytes + n * 4);
  return 1;
}

// Sets the full number of lines and not just the saved count, so an empty field also replaces text
// left from the game before the load. The counts that say how many lines are in use come from
// RestoreGameStatus.
int CCommonGame::RestoreMessage(const uint8_t* record) {
  if (!record) return 0;
  // The lines go to both screens: the one the game resumes in shows them.
  CMessageScreen* screen = GetMessageScreen();
  CChoiceScreen* choice = GetChoiceScreen();
  for (size_t i = 0; i < kMessageLines; ++i) {
    const uint8_t* field = record + kHeaderBytes + i * kMessageLineBytes;
    const std::string line(FieldText(field, kMessageLineBytes - 2));
    if (screen) screen->SetLine(int32_t(i), line.c_str());
    if (choice) choice->RestoreChoiceText(int32_t(i), line.c_str());
  }
  return 1;
}
