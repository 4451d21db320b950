/*
 * Synthesises the demo's sound files in memory from sine tones and supplies the name lists that go
 * with them. Notes turns chords into samples, PcmVaw and OggVaw wrap samples as sound files, Music
 * puts an Ogg stream behind a header, and MakeSoundFiles gathers the results under their
 * game-folder paths. No state is kept between calls. The names in the lists have to agree with the
 * paths and pack entries made here.
 */
#include "demo/demo_sounds.h"

#include <cmath>
#include <cstdio>

#include "support/sound_writer.h"

namespace demo {
namespace {

using testsupport::VawSpec;

constexpr double kPi = 3.14159265358979323846;

// Notes one after another, each with a soft start and end, as interleaved
// 16-bit samples; a note of frequency 0 is a rest.
std::vector<int16_t> Notes(const std::vector<std::vector<double>>& chords, int noteMs, int channels, int rate,
                           double amplitude) {
  const size_t noteFrames = size_t(rate) * size_t(noteMs) / 1000;
  std::vector<int16_t> out;
  out.reserve(chords.size() * noteFrames * size_t(channels));
  // Time runs on across the notes instead of restarting, so a tone held over two chords keeps its
  // phase.
  size_t t = 0;
  for (const auto& chord : chords) {
    for (size_t i = 0; i < noteFrames; ++i, ++t) {
      // The level climbs from zero over the first 20 ms and falls over the last 20 (441 frames at
      // 22050 Hz), so that notes meet without a click.
      const double edge = std::min(1.0, std::min(double(i), double(noteFrames - i)) / (rate * 0.02));
      double v = 0;
      for (double f : chord) v += std::sin(2 * kPi * f * double(t) / rate);
      // The mean of the sines stays within 1, so an amplitude up to 1 cannot overflow 16 bits; an
      // empty chord skips the division and stays silent.
      if (!chord.empty()) v /= double(chord.size());
      const auto s = int16_t(std::lround(v * edge * amplitude * 32767));
      for (int c = 0; c < channels; ++c) out.push_back(s);
    }
  }
  return out;
}

std::vector<uint8_t> PcmVaw(const std::vector<int16_t>& samples, int channels, int rate) {
  VawSpec spec;
  spec.channels = channels;
  spec.rate = rate;
  spec.payload = testsupport::PcmBytes(samples);
  spec.dataSize = uint32_t(spec.payload.size());
  return testsupport::VawFile(spec);
}

std::vector<uint8_t> OggVaw(const std::vector<int16_t>& samples, int channels, int rate) {
  VawSpec spec;
  spec.type = '2';
  spec.channels = channels;
  spec.rate = rate;
  spec.payload = testsupport::EncodeOggVorbis(samples, channels, rate);
  // This is the size of the samples as 16-bit PCM, not of the Ogg payload, and riffSize builds on
  // it.
  spec.dataSize = uint32_t(samples.size() * 2);
  spec.riffSize = 20 + spec.fmtSize + spec.dataSize;
  return testsupport::VawFile(spec);
}

// A music file: the 64-byte header, then the Ogg stream (44100 Hz stereo).
std::vector<uint8_t> Music(const std::vector<std::vector<double>>& chords, int noteMs) {
  std::vector<uint8_t> file(64, 0);
  const auto ogg = testsupport::EncodeOggVorbis(Notes(chords, noteMs, 2, 44100, 0.35), 2, 44100);
  file.insert(file.end(), ogg.begin(), ogg.end());
  return file;
}

// A spoken line: a few syllable-like notes around a speaker's pitch.
std::vector<int16_t> Line(double pitch, int line) {
  std::vector<std::vector<double>> syllables;
  for (int i = 0; i < 5 + line % 3; ++i)
    syllables.push_back({pitch * (1.0 + (kSyllableSpread - 1.0) / 4 * ((i * 7 + line) % 5))});
  return Notes(syllables, 140, 1, 22050, 0.6);
}

std::string Voice(const char* key, int line) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%04d", key, line);
  return name;
}

}  // namespace

std::string HaruVoice(int line) { return Voice("ha", line); }
std::string YukiVoice(int line) { return Voice("yu", line); }

// The order counts: kSoundChime and kSoundSteps are positions in this list.
std::string SoundEffectList() { return testsupport::SoundNameTable({"chime", "steps"}); }
std::string SystemSoundList() { return testsupport::SoundNameTable({"click"}); }
std::string MusicList() { return "day,Morning\r\nevening,Evening\r\n"; }
std::vector<std::vector<double>> MusicChords(int music) {
  // Any number but the evening's gets the morning chords.
  if (music == kMusicEvening) return {{110, 138.5, 165}, {123.5, 147, 185}, {98, 123.5, 147}, {82.5, 104, 123.5}};
  return {{262, 330, 392}, {220, 262, 330}, {220, 262, 349}, {247, 294, 392}};
}
// The speakers, whose voice names begin with their first two letters.
std::string CharacterNames() { return "narrator,narrator\r\nharu,haru\r\nyuki,yuki\r\n"; }

SoundFiles MakeSoundFiles() {
  SoundFiles files;
  files.emplace_back("vaw/sys/click.vaw", PcmVaw(Notes({{1320}}, 40, 1, 22050, 0.5), 1, 22050));
  files.emplace_back("vaw/se/chime.vaw", OggVaw(Notes({{784, 1175}, {988, 1568}}, 350, 2, 44100, 0.5), 2, 44100));
  // Footsteps: short high ticks, clear of the music's notes and the voices.
  files.emplace_back("vaw/se/steps.vaw", PcmVaw(Notes({{1900}, {}, {2100}, {}, {1900}, {}}, 90, 1, 22050, 0.5), 1, 22050));
  std::vector<testsupport::PackEntry> haru, yuki;
  // Lines count from 1, as in ha0001; one speaker's pack holds Ogg files and the other's PCM.
  for (int line = 1; line <= kVoiceLines; ++line) {
    haru.push_back({HaruVoice(line), OggVaw(Line(kHaruPitch, line), 1, 22050)});
    yuki.push_back({YukiVoice(line), PcmVaw(Line(kYukiPitch, line), 1, 22050)});
  }
  const auto haruPack = testsupport::MakeVoicePack(haru), yukiPack = testsupport::MakeVoicePack(yuki);
  files.emplace_back("cdvaw/ha.vtb", haruPack.index);
  files.emplace_back("cdvaw/ha.vpk", haruPack.data);
  files.emplace_back("cdvaw/yu.vtb", yukiPack.index);
  files.emplace_back("cdvaw/yu.vpk", yukiPack.data);
  // Two pieces of four chords; the morning plays from a list that repeats it.
  files.emplace_back("wgq/morning.wgq", Music(MusicChords(kMusicMorning), 900));
  files.emplace_back("wgq/evening.wgq", Music(MusicChords(kMusicEvening), 1100));
  const std::string list = "[0:morning]";
  files.emplace_back("wgq/day.mml", std::vector<uint8_t>(list.begin(), list.end()));
  return files;
}

}  // namespace demo
