// The sound loader on files built in the test: PCM and Ogg .vaw files, voice
// packs, the last-voice repeat and the pack cache, and every kind of bad
// size, offset and count refused without leaving stale sound behind.
#include "sound/wave_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "sound/pcm_conversion.h"
#include "support/game_folder_fixture.h"
#include "support/sound_writer.h"

using namespace testsupport;

namespace {

std::vector<uint8_t> DataOf(const CWaveBuffer& wave) {
  const uint8_t* p = wave.GetData();
  return p ? std::vector<uint8_t>(p, p + wave.GetDataSize()) : std::vector<uint8_t>{};
}

void Put32At(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void WritePack(const TempGameFolder& folder, const std::string& key, const VoicePack& pack) {
  folder.Write("cdvaw/" + key + ".vtb", pack.index);
  folder.Write("cdvaw/" + key + ".vpk", pack.data);
}

TEST(PcmConversion, FloatToSixteenBitsTruncatesTheDoubleProductAndClamps) {
  struct Case {
    float in;
    int16_t out;
  } cases[] = {
      {1.0f, 32767},   {-1.0f, -32767}, {1.5f, 32767},     {-1.5f, -32768}, {0.0f, 0},
      {0.5f, 16383},   {-0.5f, -16383}, {-1.00002f, -32767},
      // Just under 1.0: in float precision the product rounds up to 32735.
      {0x1.ff7ffep-1f, 32734},
      {1e-9f, 0},      {-3e38f, -32768}, {3e38f, 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(sound::FloatToPcm16(c.in), c.out) << c.in;
  EXPECT_EQ(sound::FloatToPcm16(std::nanf("")), 0);
}

TEST(WaveBuffer, LoadsPcmVawWithEitherFormatSize) {
  TempGameFolder folder;
  for (uint32_t fmtSize : {16u, 18u}) {
    VawSpec spec;
    spec.fmtSize = fmtSize;
    spec.payload = PcmBytes(ToneSamples(1, 22050, 100, 440));
    spec.dataSize = uint32_t(spec.payload.size());
    folder.Write("vaw/se/tone.vaw", VawFile(spec));
    CWaveBuffer wave(0);
    ASSERT_EQ(wave.LoadVaw("se", "tone"), 1) << fmtSize;
    EXPECT_EQ(DataOf(wave), spec.payload);
    EXPECT_EQ(wave.GetChannels(), 1);
    EXPECT_EQ(wave.GetSamplesPerSecond(), 22050);
    EXPECT_EQ(wave.GetBitsPerSample(), 16);
    EXPECT_EQ(wave.GetLength(), 100);
  }
  folder.Write("vaw/top.vaw", ToneVaw(50, 300));
  CWaveBuffer wave(0);
  EXPECT_EQ(wave.LoadVaw(nullptr, "top"), 1);
  EXPECT_EQ(wave.LoadVaw("", "top"), 1);
  EXPECT_EQ(wave.LoadVaw("se", "missing"), 0);
  EXPECT_EQ(wave.GetData(), nullptr);
  EXPECT_EQ(wave.LoadVaw("se", nullptr), 0);
}

TEST(WaveBuffer, DecodesOggVawLikeTheReferenceDecoder) {
  TempGameFolder folder;
  for (int channels : {1, 2}) {
    const int rate = channels == 1 ? 22050 : 44100;
    const auto samples = ToneSamples(channels, rate, 700, 523.25);
    VawSpec spec;
    spec.type = 'A';  // anything but '0' and '1' is Ogg
    spec.channels = channels;
    spec.rate = rate;
    spec.payload = EncodeOggVorbis(samples, channels, rate);
    spec.dataSize = uint32_t(samples.size() * 2);
    spec.riffSize = 20 + spec.fmtSize + spec.dataSize;
    folder.Write("vaw/se/ogg.vaw", VawFile(spec));
    CWaveBuffer wave(0);
    ASSERT_EQ(wave.LoadVaw("se", "ogg"), 1);
    std::vector<uint8_t> reference = ReferenceOggDecode(spec.payload);
    ASSERT_GT(reference.size(), size_t(spec.dataSize) / 2);
    if (reference.size() > spec.dataSize) reference.resize(spec.dataSize);
    EXPECT_EQ(DataOf(wave), reference) << channels;
    EXPECT_EQ(wave.GetChannels(), channels);
  }
}

// A page lost from the middle of the stream: the decoder goes on with the
// packets after the hole, as a player does, and repeats none before it.
TEST(WaveBuffer, OggDecodingPassesOverAHoleInTheStream) {
  TempGameFolder folder;
  const auto samples = ToneSamples(2, 44100, 8000, 440);
  const std::vector<uint8_t> whole = EncodeOggVorbis(samples, 2, 44100);
  VawSpec spec;
  spec.type = '2';
  spec.channels = 2;
  spec.rate = 44100;
  spec.payload = WithoutOggPage(whole, 4);
  ASSERT_LT(spec.payload.size(), whole.size());
  spec.dataSize = uint32_t(samples.size() * 2);
  spec.riffSize = 20 + spec.fmtSize + spec.dataSize;
  folder.Write("vaw/se/hole.vaw", VawFile(spec));
  CWaveBuffer wave(0);
  ASSERT_EQ(wave.LoadVaw("se", "hole"), 1);
  const std::vector<uint8_t> reference = ReferenceOggDecode(spec.payload);
  ASSERT_LT(reference.size(), ReferenceOggDecode(whole).size());
  EXPECT_EQ(DataOf(wave), reference);
}

TEST(WaveBuffer, OggDecodingStopsAtTheDeclaredSizeAndNeverClaimsMore) {
  TempGameFolder folder;
  const auto samples = ToneSamples(1, 22050, 500, 440);
  VawSpec spec;
  spec.type = '2';
  spec.payload = EncodeOggVorbis(samples, 1, 22050);
  // Declares less than it decodes to: cut there.
  spec.dataSize = 1000;
  spec.riffSize = 20 + 18 + 1000;
  folder.Write("vaw/se/short.vaw", VawFile(spec));
  // Declares far more than it decodes to: only what was decoded counts.
  spec.dataSize = 4000000;
  spec.riffSize = 20 + 18 + 4000000;
  folder.Write("vaw/se/long.vaw", VawFile(spec));
  CWaveBuffer wave(0);
  ASSERT_EQ(wave.LoadVaw("se", "short"), 1);
  EXPECT_EQ(wave.GetDataSize(), 1000);
  ASSERT_EQ(wave.LoadVaw("se", "long"), 1);
  EXPECT_LE(wave.GetDataSize(), int32_t(samples.size() * 2 + 4096));
  EXPECT_GT(wave.GetDataSize(), int32_t(samples.size()));
}

TEST(WaveBuffer, RefusesBadFilesAndKeepsNoStaleSound) {
  TempGameFolder folder;
  const std::vector<uint8_t> good = ToneVaw(100, 440);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto spoiled = [&](const char* what, auto change) {
    std::vector<uint8_t> bytes = good;
    change(&bytes);
    cases.push_back({what, bytes});
  };
  spoiled("fmt size below a format record", [](auto* b) { Put32At(b, 80, 8); });
  spoiled("fmt size past the file", [](auto* b) { Put32At(b, 80, 0x7FFFFFF0); });
  spoiled("RIFF size negative", [](auto* b) { Put32At(b, 68, 0xFFFFFFF0); });
  spoiled("cut inside the header", [](auto* b) { b->resize(70); });
  spoiled("type 1 has nothing to play", [](auto* b) { (*b)[57] = '1'; });
  spoiled("Ogg type over PCM bytes", [](auto* b) { (*b)[57] = '7'; });
  spoiled("empty data", [](auto* b) { Put32At(b, 88 + 18, 0); });

  CWaveBuffer wave(0);
  for (const Case& c : cases) {
    folder.Write("vaw/se/good.vaw", good);
    ASSERT_EQ(wave.LoadVaw("se", "good"), 1);
    folder.Write("vaw/se/bad.vaw", c.bytes);
    EXPECT_EQ(wave.LoadVaw("se", "bad"), 0) << c.what;
    EXPECT_EQ(wave.GetData(), nullptr) << c.what;
    EXPECT_EQ(wave.GetDataSize(), 0) << c.what;
  }
  // A data size past the PCM present plays only what is there.
  std::vector<uint8_t> bytes = good;
  Put32At(&bytes, 88 + 18, 1000000);
  folder.Write("vaw/se/long.vaw", bytes);
  ASSERT_EQ(wave.LoadVaw("se", "long"), 1);
  EXPECT_EQ(wave.GetDataSize(), int32_t(good.size() - 92 - 18));
}

// A PCM entry plays the data its data header declares as far as the file
// holds it, whether the RIFF size runs past the file or stops short of it.
TEST(WaveBuffer, PcmPlaysTheDeclaredDataWhateverTheRiffSize) {
  TempGameFolder folder;
  VawSpec spec;
  spec.payload = PcmBytes(ToneSamples(1, 22050, 100, 440));
  spec.dataSize = uint32_t(spec.payload.size());
  const std::vector<uint8_t> good = VawFile(spec);
  CWaveBuffer wave(0);
  for (uint32_t riff : {uint32_t(good.size()), 0x00FFFFFFu, 100u, 0u}) {
    std::vector<uint8_t> bytes = good;
    Put32At(&bytes, 68, riff);
    folder.Write("vaw/se/riff.vaw", bytes);
    ASSERT_EQ(wave.LoadVaw("se", "riff"), 1) << riff;
    EXPECT_EQ(DataOf(wave), spec.payload) << riff;
    EXPECT_EQ(wave.GetLength(), 100) << riff;
  }
  // Data declared past the file's end: what is there.
  std::vector<uint8_t> cut = good;
  cut.resize(good.size() - 1000);
  folder.Write("vaw/se/cut.vaw", cut);
  ASSERT_EQ(wave.LoadVaw("se", "cut"), 1);
  EXPECT_EQ(DataOf(wave), std::vector<uint8_t>(spec.payload.begin(), spec.payload.end() - 1000));
}

TEST(WaveBuffer, FindsPackEntriesByNameAndRefusesBadOffsets) {
  TempGameFolder folder;
  const auto a = ToneVaw(100, 440), b = ToneVaw(200, 660);
  // Eight characters fill the record's name without a terminator.
  WritePack(folder, "ab", MakeVoicePack({{"ab000001", a}, {"AB000002", b}}));
  CWaveBuffer wave(0);
  ASSERT_EQ(wave.LoadFromPack("ab000002"), 1);
  EXPECT_EQ(wave.GetLength(), 200);
  ASSERT_EQ(wave.LoadFromPack("Ab000001"), 1);
  EXPECT_EQ(wave.GetLength(), 100);
  EXPECT_EQ(wave.LoadFromPack("ab00000"), 0);
  EXPECT_EQ(wave.LoadFromPack("ab0000011"), 0);
  // The last record only marks the end: a name there has no entry.
  VoicePack tail = MakeVoicePack({{"cd000001", a}});
  std::memcpy(tail.index.data() + 12, "cd000009", 8);
  WritePack(folder, "cd", tail);
  EXPECT_EQ(wave.LoadFromPack("cd000009"), 0);
  EXPECT_EQ(wave.LoadFromPack("cd000001"), 1);
}

TEST(WaveBuffer, RefusesPackOffsetsOutsideTheData) {
  TempGameFolder folder;
  const auto a = ToneVaw(100, 440);
  struct Case {
    const char* what;
    uint32_t offset, next;
  } cases[] = {
      {"entry past the data", 0, uint32_t(a.size() + 500)},
      {"offset past the data", uint32_t(a.size() + 100), uint32_t(a.size() + 200)},
      {"negative size", uint32_t(a.size()), 0},
      {"negative offset", 0xFFFFFF00u, 0},
      {"too small for an entry", 0, 40},
  };
  for (const Case& c : cases) {
    VoicePack pack = MakeVoicePack({{"ef000001", a}});
    Put32At(&pack.index, 8, c.offset);
    Put32At(&pack.index, 20, c.next);
    WritePack(folder, "ef", pack);
    CWaveBuffer fresh(0);  // the only loader: the index is read anew
    EXPECT_EQ(fresh.LoadFromPack("ef000001"), 0) << c.what;
    EXPECT_EQ(fresh.GetData(), nullptr) << c.what;
  }
}

TEST(WaveBuffer, RepeatsTheLastVoiceOnlyWhileItIsHeld) {
  TempGameFolder folder;
  WritePack(folder, "vo", MakeVoicePack({{"vo01", ToneVaw(300, 440)}}));
  folder.Write("vaw/se/vo01.vaw", ToneVaw(50, 880));
  CWaveBuffer wave(0);
  ASSERT_EQ(wave.LoadFromPack("vo01"), 1);
  // Asked again, the voice is not read again: the pack may be gone.
  folder.Write("cdvaw/vo.vpk", std::vector<uint8_t>{});
  EXPECT_EQ(wave.LoadFromPack("VO01"), 1);
  EXPECT_EQ(wave.GetLength(), 300);
  // A sound effect of the same name replaces what is held: the voice is read anew.
  ASSERT_EQ(wave.LoadVaw("se", "vo01"), 1);
  EXPECT_EQ(wave.LoadFromPack("vo01"), 0);
  // A failed load is tried again.
  WritePack(folder, "vo", MakeVoicePack({{"vo01", ToneVaw(300, 440)}}));
  EXPECT_EQ(wave.LoadFromPack("vo01"), 1);
}

TEST(WaveBuffer, CachesAtMostOneHundredPackIndexes) {
  TempGameFolder folder;
  const auto tone = ToneVaw(10, 440);
  auto key = [](int i) { return std::string{char('a' + i / 26), char('a' + i % 26)}; };
  for (int i = 0; i <= 100; ++i) WritePack(folder, key(i), MakeVoicePack({{key(i) + "01", tone}}));
  CWaveBuffer wave(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(wave.LoadFromPack((key(i) + "01").c_str()), 1) << i;
  EXPECT_EQ(wave.LoadFromPack((key(100) + "01").c_str()), 0);
  EXPECT_EQ(wave.LoadFromPack((key(0) + "01").c_str()), 1);
  EXPECT_EQ(wave.LoadFromPack((key(99) + "01").c_str()), 1);
  // A one-character voice forms a one-character key.
  WritePack(folder, "z", MakeVoicePack({{"z", tone}}));
  CWaveBuffer other(0);  // the cache is shared: still full
  EXPECT_EQ(other.LoadFromPack("z"), 0);
}

TEST(WaveBuffer, KeepsALargerImageAndGrowsForALargerSound) {
  CWaveBuffer wave(0);
  ASSERT_EQ(wave.CreateBuffer(1000), 1);
  EXPECT_EQ(wave.GetCapacity(), 1000);
  EXPECT_EQ(wave.CreateBuffer(999), 1);
  EXPECT_EQ(wave.GetCapacity(), 1000);
  EXPECT_EQ(wave.CreateBuffer(1000), 1);
  EXPECT_EQ(wave.GetCapacity(), 1000);
  EXPECT_EQ(wave.CreateBuffer(5000), 1);
  EXPECT_EQ(wave.GetCapacity(), 5000);
}

}  // namespace
