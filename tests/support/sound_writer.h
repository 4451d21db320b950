// Writers for the game's sound files: generated tones, Ogg Vorbis encoded at
// test time, .vaw files (PCM or Ogg, with fields that a test may spoil),
// voice packs (.vtb index and .vpk data) and the sound-name tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A sine tone as interleaved 16-bit samples (every channel alike).
std::vector<int16_t> ToneSamples(int channels, int rate, int milliseconds, double frequency,
                                 double amplitude = 0.5);
// A few seconds of something like music, as interleaved 16-bit samples: a
// chord of three notes with their overtones (falling as 1/n) that changes
// every half second, each note struck and decaying, a soft noise floor and
// the channels a little apart, so that an encoder and a decoder see a full
// spectrum that moves, as in a piece of music.
std::vector<int16_t> MusicSamples(int channels, int rate, int milliseconds);
// The samples as little-endian bytes.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);
// An Ogg Vorbis stream of the samples (quality 0.4).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate);

struct VawSpec {
  char type = '0';  // header byte 57: '0' PCM, anything else Ogg
  int channels = 1, rate = 22050, bits = 16;
  uint32_t fmtSize = 18;
  // The sound: PCM bytes for type '0', the Ogg stream otherwise.
  std::vector<uint8_t> payload;
  // The PCM bytes the data header declares (for Ogg: the decoded size).
  uint32_t dataSize = 0;
  // -1: the size the file really has.
  int64_t riffSize = -1;
};
std::vector<uint8_t> VawFile(const VawSpec& spec);
// A PCM .vaw of a tone; a stereo or 44100 Hz one with the other arguments.
std::vector<uint8_t> ToneVaw(int milliseconds, double frequency, int channels = 1, int rate = 22050);
// An Ogg .vaw of a tone, with the decoded size it declares.
std::vector<uint8_t> OggToneVaw(int milliseconds, double frequency, int channels = 1, int rate = 22050);

struct PackEntry {
  std::string name;  // at most 8 characters
  std::vector<uint8_t> bytes;
};
struct VoicePack {
  std::vector<uint8_t> index, data;  // the .vtb and the .vpk
};
// One record per entry and a last record that marks the end of the data.
VoicePack MakeVoicePack(const std::vector<PackEntry>& entries);

// A name table (selist, systemse, bgmlist): "name,title" lines, so that name
// n stands at token 2n.
std::string SoundNameTable(const std::vector<std::string>& names);

}  // namespace testsupport

namespace testsupport {

// The 16-bit PCM of an Ogg Vorbis stream as a reference decoder makes it
// (the file reader of the Vorbis tools, each float times 32767.0 truncated
// and clamped).
std::vector<uint8_t> ReferenceOggDecode(const std::vector<uint8_t>& ogg);

// The stream with its page number `page` (from 0) left out: a hole.
std::vector<uint8_t> WithoutOggPage(const std::vector<uint8_t>& ogg, int page);

}  // namespace testsupport
