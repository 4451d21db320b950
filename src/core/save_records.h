// The records of a saved game as the game object fills and restores them:
// their sizes, the offsets of the GAMESTATUS fields (from the start of the
// record, header included) and the set of records a load hands over after
// the save file's reader has checked their headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saverec {

constexpr size_t kHeaderBytes = 32;

// Record sizes, header included.
constexpr size_t kInfoBytes = 64;
constexpr size_t kGameStatusBytes = 5024;
constexpr size_t kMiniCGHeaderBytes = 48;
constexpr size_t kGameVarBytes = 4128;
constexpr size_t kEffectBytes = 16416;
constexpr size_t kEffectFileNameBytes = 4128;
constexpr size_t kMessageBytes = 8224;
constexpr size_t kOmakeClassBytes = 12832;

// INFO.
constexpr size_t kInfoRecordCount = 32;
constexpr size_t kInfoVersion = 36;
constexpr size_t kInfoExtCount = 40;
constexpr size_t kInfoOmakeFlag = 44;

// GAMESTATUS.
constexpr size_t kSaveTime = 32;  // year, month, day, weekday, hour, minute, second, ms
constexpr size_t kGameMonth = 64;
constexpr size_t kGameDay = 68;
constexpr size_t kGameWeekday = 76;
constexpr size_t kSavedMode = 80;
constexpr size_t kSaveMark = 84;
constexpr size_t kScriptLevel = 96;
constexpr size_t kScriptNumber1 = 104;
constexpr size_t kScriptNumber2 = 108;
constexpr size_t kCurrentMessage = 112;
constexpr size_t kLineCount = 116;
constexpr size_t kMessageKind = 120;
constexpr size_t kChoiceKey = 128;
constexpr size_t kChoiceTotal = 132;
constexpr size_t kPromptCount = 136;
constexpr size_t kMusic = 144;
constexpr size_t kMusicLoops = 148;
constexpr size_t kWindowShown = 176;
constexpr size_t kFrameTime = 180;
constexpr size_t kSpecialNumber = 184;
constexpr size_t kSelectedHeroine = 188;
constexpr size_t kLayerHidden = 192;
constexpr size_t kSoundRecordsAt = 208;
constexpr size_t kWindowNumber = 720;
constexpr size_t kPlainValueB = 724;  // the value of code 0x33330056
constexpr size_t kPlainValueA = 728;  // the value of code 0x33330055
constexpr size_t kVoiceRecordsAt = 736;
constexpr size_t kVoiceNamesAt = 1248;
constexpr size_t kComment = 1760;
constexpr size_t kCommentBytes = 32;
constexpr size_t kFamilyName = 1792;
constexpr size_t kGivenName = 1808;
constexpr size_t kHeroNameBytes = 16;
constexpr size_t kPCs = 1888;
constexpr size_t kConfigMask = 1904;
constexpr size_t kChoiceTimeLimit = 1920;
constexpr size_t kChoiceDefault = 1924;
constexpr size_t kChoiceRemaining = 1928;
constexpr size_t kMessageControls = 1936;
constexpr size_t kCallDepths[3] = {1952, 2976, 4000};
constexpr size_t kReturnStacks[3] = {1956, 2980, 4004};

// Sound and voice channel records: 8 records of 16 int32 each; voice names
// 8 x 64 bytes.
constexpr size_t kChannelCount = 8;
constexpr size_t kChannelWords = 16;
constexpr size_t kVoiceNameBytes = 64;

// GAMEVAR, EFFECTFILENAME and MESSAGE.
constexpr size_t kVariableCount = 1000;
constexpr size_t kLayerNameBytes = 256;
constexpr size_t kMessageLineBytes = 128;
constexpr size_t kMessageLines = 64;

// The records of one file, each a whole record (header included), as the
// load hands them to the game; omakeClass is null without that record.
struct RecordSet {
  const uint8_t* info = nullptr;
  const uint8_t* gameStatus = nullptr;
  const uint8_t* gameVar = nullptr;
  const uint8_t* effect = nullptr;
  const uint8_t* effectFileName = nullptr;
  const uint8_t* message = nullptr;
  const uint8_t* omakeClass = nullptr;
  std::vector<const uint8_t*> extensions;
};

}  // namespace saverec
