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
std::vector<std::vector<double>> MusicChords(int music);

}  // namespace demo
