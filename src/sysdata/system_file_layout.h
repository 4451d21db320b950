// The byte layout of the system file (sav\sysfile.sav): ten blocks of fixed
// size one after another, each opening with a SaveRecordHeader whose name is
// padded with blanks, and the fields of the SYSTEM DATA block. All integers
// are little-endian int32.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sysfile {

enum Block : int {
  kFileInfo,
  kSystemData,
  kMessageFlags,
  kSystemVariables,
  kCGFlags,
  kSceneFlags,
  kFilmFlags,
  kVoiceFlags,
  kMovieFlags,
  kMusicFlags,
  kBlockCount
};

struct BlockLayout {
  const char* name;  // stored padded with blanks to 15 bytes and a zero
  int32_t number;
  int32_t size;  // the whole block, header included
};

inline constexpr BlockLayout kBlocks[kBlockCount] = {
    {"FILE INFO", 0, 64},   {"SYSTEM DATA", 1, 2048}, {"MES FLAG", 5, 32800},   {"SYSTEMVAR", 6, 544},
    {"CGFLAG", 7, 1312},    {"SCENEFLAG", 8, 2080},   {"FILMFLAG", 9, 16416},   {"VOICEFLAG", 10, 1056},
    {"MOVIEFLAG", 11, 1056}, {"MUSICFLAG", 12, 1056},
};

inline constexpr uint8_t kNamePad = ' ';
inline constexpr size_t kHeaderSize = 32;

// Offset of a block from the start of the file.
constexpr size_t BlockOffset(int block) {
  size_t at = 0;
  for (int i = 0; i < block; ++i) at += size_t(kBlocks[i].size);
  return at;
}
inline constexpr size_t kFileSize = BlockOffset(kBlockCount);

// FILE INFO: the block count at offset 32.
inline constexpr size_t kBlockCountOffset = 32;

// Words of the flag blocks, counted from the start of each payload.
inline constexpr int32_t kSystemVariableCount = 128;  // the first 100 are the scripts' system variables
inline constexpr int32_t kVoiceEntryCount = 256;
inline constexpr int32_t kMusicEntryCount = 256;
inline constexpr int32_t kMusicPlayLimit = 9999;

// SYSTEM DATA int32 fields, by their offset from the start of the block.
// A system setting n of the game object is noted where it lives.
enum class SystemField : int32_t {
  kSaveYear = 32,  // local time of the last save
  kSaveMonth = 36,
  kSaveDay = 40,
  kSaveDayOfWeek = 44,  // 0 = Sunday
  kSaveHour = 48,
  kSaveMinute = 52,
  kSaveSecond = 56,
  kSaveMilliseconds = 60,
  kWindowX = 64,
  kWindowY = 68,
  kScreenWidth = 72,
  kScreenHeight = 76,
  kScreenBits = 80,
  kFullScreen = 84,          // setting 4
  kDirectXVolumeMode = 88,   // volumes through the sound device instead of the mixer
  kSaveCount = 92,           // incremented by every save
  kMessageSpeed = 136,       // setting 105
  kSkipUnread = 140,         // setting 2
  kFontChoice = 148,
  kNoFrameSkip = 152,
  kUseStoredFontFace = 156,
  kAutoMode = 164,           // setting 6
  kSound3DOff = 168,
  kUseVmr9 = 172,            // movies through the mixing renderer
  kMusicVolume = 176,        // setting 100
  kVoiceVolume = 180,        // setting 102
  kSoundVolume = 184,        // setting 101
  kMovieVolume = 188,        // setting 103 in its default case
  kMusicOn = 192,            // setting 200
  kVoiceOn = 196,            // setting 202
  kSoundOn = 200,            // setting 201
  kMovieSoundOn = 204,       // setting 203 in its default case
  kRunCount = 208,
  kSubVoiceVolume = 212,     // setting 104 (voice channels 2 and 3)
  kSubVoiceOn = 216,         // setting 204
  kMessageWindowLook = 1920,
  kSecondLook = 1924,
  kThirdLook = 1928,
};

// SYSTEM DATA text fields and word arrays.
inline constexpr int32_t kHeroFamilyNameOffset = 224;
inline constexpr int32_t kHeroGivenNameOffset = 240;
inline constexpr int32_t kHeroNameSize = 16;
inline constexpr int32_t kFontFaceOffset = 256;
inline constexpr int32_t kFontFaceSize = 256;
inline constexpr int32_t kVoiceSwitchOffset = 1536;  // + 4k: 1 = the voices of character k are off
inline constexpr int32_t kVoiceSwitchCount = 64;
inline constexpr int32_t kExpModeOffset = 1792;   // + 4i: setting 300 + i
inline constexpr int32_t kExpCheckOffset = 1856;  // + 4i: setting 400 + i
inline constexpr int32_t kExpSettingCount = 16;

}  // namespace sysfile
