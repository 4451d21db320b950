// The demo game's sounds, made from generated tones: the click system
// sound, two sound effects, a voice pack per speaker and two short music
// pieces with a play list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// Files of the game folder (relative path with '/', bytes).
using SoundFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
SoundFiles MakeSoundFiles();

// The voices of the two speakers: "ha0001".. and "yu0001"..
std::string HaruVoice(int line);
std::string YukiVoice(int line);
constexpr int kVoiceLines = 9;
// Each speaker's syllables lie between the speaker's pitch and 1.24 times
// it, above every note of the music (at most 392 Hz), so a voice stands out
// of the music it is heard over.
constexpr double kHaruPitch = 450, kYukiPitch = 600, kSyllableSpread = 1.24;

// Sound effects (spt\selist.xtx), system sounds (kel\systemse.xtx), music
// (spt\bgmlist.xtx) and the speakers (spt\charaname.xtx).
std::string SoundEffectList();
std::string SystemSoundList();
std::string MusicList();
std::string CharacterNames();
constexpr int kSoundChime = 0, kSoundSteps = 1;
// Music numbers as the script's command gives them (bgmlist entry + 1).
constexpr int kMusicMorning = 1, kMusicEvening = 2;
// The chords of a piece by its music number, four chords of three notes (Hz).
// Each piece keeps to its own register: the morning's notes lie between 220
// and 392 Hz, the evening's between 82 and 185, so either is told apart in a
// mix of both.
std::vector<std::vector<double>> MusicChords(int music);
// The story's change from the morning music to the evening's, in ticks of
// 100 ms: the evening comes in over two seconds while the morning fades out
// over fifteen. A fade runs linearly in decibels (the volume goes through
// 100 dB over its length), so the evening swells within 20 dB of its level
// in the last fifth of its fade-in, and the long fade-out keeps the morning
// within 20 dB of its own for three seconds, under the evening as it rises.
constexpr int kCrossFadeInTicks = 20, kCrossFadeOutTicks = 150;

}  // namespace demo
