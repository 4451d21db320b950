/*
 * Makes sound data in memory for tests and offers a decoder to compare against. Tone or music
 * samples become PCM bytes or an Ogg Vorbis stream, which VawFile wraps in a prefix and a RIFF
 * header; MakeVoicePack joins finished sounds into an index and a data block. ReferenceOggDecode
 * turns a stream back into 16-bit PCM through vorbisfile, and WithoutOggPage cuts a page out to
 * make a damaged stream. The music's noise and the stream's serial number are fixed, so neither
 * varies between runs.
 */
#include "support/sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace testsupport {

namespace {

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
// Copies exactly four characters, so the tag must have at least that many.
void PutTag(std::vector<uint8_t>* out, const char* tag) { out->insert(out->end(), tag, tag + 4); }

void AppendPage(std::vector<uint8_t>* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<int16_t> ToneSamples(int channels, int rate, int milliseconds, double frequency, double amplitude) {
  // The product needs 64 bits: 44100 Hz for 60000 ms is 2,646,000,000, more than an int holds. A
  // partial frame at the end is dropped.
  const size_t frames = size_t(int64_t(rate) * milliseconds / 1000);
  std::vector<int16_t> samples(frames * size_t(channels));
  const double pi = 3.14159265358979323846;
  for (size_t i = 0; i < frames; ++i) {
    // The amplitude is a share of full scale and must stay within 1, as nothing is clamped before
    // the cast.
    const auto v = int16_t(std::lround(std::sin(2 * pi * frequency * double(i) / rate) * amplitude * 32767));
    for (int c = 0; c < channels; ++c) samples[i * size_t(channels) + size_t(c)] = v;
  }
  return samples;
}

std::vector<int16_t> MusicSamples(int channels, int rate, int milliseconds) {
  const size_t frames = size_t(int64_t(rate) * milliseconds / 1000);
  std::vector<int16_t> samples(frames * size_t(channels));
  const double pi = 3.14159265358979323846;
  // Semitones above 220 Hz of the chords' three notes.
  constexpr int kChords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {-3, 0, 4}};
  constexpr int kOvertones = 8;
  // Each chord lasts half a second; at least one frame keeps the divisions below valid at tiny
  // rates.
  const size_t chordFrames = size_t(std::max(rate / 2, 1));
  uint32_t noise = 12345;
  for (size_t i = 0; i < frames; ++i) {
    const int* chord = kChords[(i / chordFrames) % 4];
    const double t = double(i) / rate, sinceStrike = double(i % chordFrames) / rate;
    // Each strike rises to full level within 5 ms, which avoids a click, and then decays to about
    // 0.22 by the end of its half second.
    const double envelope = std::min(sinceStrike * 200, 1.0) * std::exp(-3 * sinceStrike);
    for (int c = 0; c < channels; ++c) {
      double v = 0;
      for (int note = 0; note < 3; ++note) {
        // Twelve semitones double the frequency, so 12 gives 440 Hz. Each further channel is 0.2
        // percent sharper, which keeps the channels from being identical.
        const double f = 220 * std::pow(2.0, chord[note] / 12.0) * (1 + 0.002 * c);
        for (int n = 1; n <= kOvertones; ++n) v += std::sin(2 * pi * f * n * t + c * note) / n;
      }
      // The unsigned arithmetic wraps by design; the upper 16 bits become a hiss of at most 0.02
      // either way.
      noise = noise * 1664525u + 1013904223u;
      const double hiss = (double(noise >> 16) / 32768.0 - 1) * 0.02;
      v = v * envelope * 0.12 + hiss;
      samples[i * size_t(channels) + size_t(c)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
  }
  return samples;
}

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) Put16(&out, uint16_t(s));
  return out;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  std::vector<uint8_t> out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing forces the three headers out on pages of their own, because Vorbis audio has to begin
  // on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(&out, page);

  const size_t frames = samples.size() / size_t(channels);
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      // Writing zero frames tells the encoder that the input has ended. The last packet then
      // carries the end mark, and its page ends the outer loop; empty input comes here at once.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = float(samples[(done + i) * size_t(channels) + size_t(c)]) / 32768.0f;
      vorbis_analysis_wrote(&dsp, int(n));
      done += n;
    }
    // A chunk of input may complete no block or several, so blocks are drained until none is
    // ready.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(&out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // The info is cleared last because the block and the encoder state still refer to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<uint8_t> VawFile(const VawSpec& spec) {
  std::vector<uint8_t> out;
  out.reserve(128 + spec.fmtSize + spec.payload.size());
  // A prefix of 64 zero bytes comes before the RIFF header, with the type character at byte 57.
  out.resize(64);
  out[57] = uint8_t(spec.type);
  const uint32_t align = uint32_t(spec.channels * spec.bits / 8);
  // The RIFF size counts what follows it: the WAVE tag, two chunk headers, the format and the
  // payload. A format of 18 bytes and a payload of 100 give 138.
  const uint32_t body = 4 + 8 + spec.fmtSize + 8 + uint32_t(spec.payload.size());
  PutTag(&out, "RIFF");
  Put32(&out, spec.riffSize >= 0 ? uint32_t(spec.riffSize) : body);
  PutTag(&out, "WAVE");
  PutTag(&out, "fmt ");
  Put32(&out, spec.fmtSize);
  std::vector<uint8_t> fmt;
  Put16(&fmt, 1);
  Put16(&fmt, uint16_t(spec.channels));
  Put32(&fmt, uint32_t(spec.rate));
  Put32(&fmt, uint32_t(spec.rate) * align);
  Put16(&fmt, uint16_t(align));
  Put16(&fmt, uint16_t(spec.bits));
  Put16(&fmt, 0);
  // The fields above take 18 bytes; a larger fmtSize pads them with zeros and a smaller one cuts
  // them, so 16 drops the last field.
  fmt.resize(spec.fmtSize, 0);
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(&out, "data");
  // Written as given, not measured, so a test can make it differ from the payload.
  Put32(&out, spec.dataSize);
  out.insert(out.end(), spec.payload.begin(), spec.payload.end());
  return out;
}

std::vector<uint8_t> ToneVaw(int milliseconds, double frequency, int channels, int rate) {
  VawSpec spec;
  spec.channels = channels;
  spec.rate = rate;
  spec.payload = PcmBytes(ToneSamples(channels, rate, milliseconds, frequency));
  spec.dataSize = uint32_t(spec.payload.size());
  return VawFile(spec);
}

std::vector<uint8_t> OggToneVaw(int milliseconds, double frequency, int channels, int rate) {
  VawSpec spec;
  spec.type = '2';
  spec.channels = channels;
  spec.rate = rate;
  const auto samples = ToneSamples(channels, rate, milliseconds, frequency);
  spec.payload = EncodeOggVorbis(samples, channels, rate);
  // This is the size of the decoded samples, not of the Ogg payload: one second of mono at 22050
  // Hz gives 44100.
  spec.dataSize = uint32_t(samples.size() * 2);
  // The RIFF size of the decoded image, as the sound tools write it.
  spec.riffSize = 4 + 8 + spec.fmtSize + 8 + spec.dataSize;
  return VawFile(spec);
}

VoicePack MakeVoicePack(const std::vector<PackEntry>& entries) {
  VoicePack pack;
  auto record = [&pack](const std::string& name, uint32_t offset) {
    char bytes[8] = {};
    // A longer name is cut to eight bytes, a shorter one is padded with zeros, and one of exactly
    // eight has no terminator.
    std::memcpy(bytes, name.data(), std::min<size_t>(name.size(), 8));
    pack.index.insert(pack.index.end(), bytes, bytes + 8);
    Put32(&pack.index, offset);
  };
  for (const PackEntry& entry : entries) {
    record(entry.name, uint32_t(pack.data.size()));
    pack.data.insert(pack.data.end(), entry.bytes.begin(), entry.bytes.end());
  }
  // A nameless last record holds the total length, so every entry ends where the next record's
  // offset begins. Entries of 10 and 20 bytes give offsets 0, 10 and 30.
  record("", uint32_t(pack.data.size()));
  return pack;
}

std::string SoundNameTable(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "," + name + "\r\n";
  return text;
}

}  // namespace testsupport

#include <vorbis/vorbisfile.h>

namespace testsupport {

namespace {

// Only points at the bytes, which must outlive the decoder that reads them.
struct MemoryStream {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  // Limited to what is left; at the end this gives 0, which vorbisfile takes as the end of the
  // file.
  const size_t n = std::min(size * count, m->bytes->size() - m->at);
  std::memcpy(out, m->bytes->data() + m->at, n);
  m->at += n;
  return size ? n / size : 0;
}

}  // namespace

std::vector<uint8_t> ReferenceOggDecode(const std::vector<uint8_t>& ogg) {
  MemoryStream stream{&ogg};
  OggVorbis_File file;
  // Without a seek function vorbisfile reads straight through, and without a close function it
  // leaves the memory to its owner.
  ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  std::vector<uint8_t> out;
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return out;
  const int channels = ov_info(&file, -1)->channels;
  int section = 0;
  float** pcm;
  long frames;
  // A hole in the stream is passed over, as players do.
  while ((frames = ov_read_float(&file, &pcm, 4096, &section)) > 0 || frames == OV_HOLE) {
    if (frames == OV_HOLE) continue;
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) {
        double v = double(pcm[c][i]) * 32767.0;
        v = v > 32767.0 ? 32767.0 : (v < -32768.0 ? -32768.0 : v);
        // The cast drops the fraction instead of rounding: 0.5 becomes 16383.5 and is stored as
        // 16383.
        Put16(&out, uint16_t(int16_t(v)));
      }
  }
  ov_clear(&file);
  return out;
}

std::vector<uint8_t> WithoutOggPage(const std::vector<uint8_t>& ogg, int page) {
  std::vector<uint8_t> out;
  size_t at = 0;
  for (int k = 0; at + 27 <= ogg.size(); ++k) {
    // Byte 26 of a page header counts the segments, whose lengths follow from byte 27. Two
    // segments of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
    const size_t segments = ogg[at + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) length += ogg[at + 27 + i];
    // A page cut short by the end of the data is taken as far as it goes.
    length = std::min(length, ogg.size() - at);
    // Pages count from 0, headers included; a number that matches no page leaves them all in.
    if (k != page) out.insert(out.end(), ogg.begin() + long(at), ogg.begin() + long(at + length));
    at += length;
  }
  return out;
}

}  // namespace testsupport
