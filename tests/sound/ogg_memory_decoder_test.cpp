// The in-memory Ogg decoder over a run of streams, as the voices of a game
// come: each stream decodes as a reference decoder makes it, whether the
// decoder built for the stream before it is used again (same encoder, same
// setup) or a new one is made (other channels or rate), after a stream that
// was cut off and after one that was not Vorbis at all.
#include "sound/ogg_memory_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sound_writer.h"

namespace {

using testsupport::EncodeOggVorbis;
using testsupport::MusicSamples;
using testsupport::ReferenceOggDecode;
using testsupport::ToneSamples;

std::vector<uint8_t> Decode(COggMemoryDecoder& decoder, const std::vector<uint8_t>& ogg, size_t capacity) {
  std::vector<uint8_t> out(capacity);
  out.resize(size_t(decoder.DecodeAll(ogg.data(), ogg.size(), out.data(), out.size())));
  return out;
}

TEST(OggMemoryDecoder, EveryStreamOfARunDecodesAsOnItsOwn) {
  const std::vector<uint8_t> tone = EncodeOggVorbis(ToneSamples(1, 22050, 700, 523.25), 1, 22050);
  const std::vector<uint8_t> music = EncodeOggVorbis(MusicSamples(1, 22050, 900), 1, 22050);
  const std::vector<uint8_t> stereo = EncodeOggVorbis(MusicSamples(2, 44100, 600), 2, 44100);
  const std::vector<uint8_t> holed = testsupport::WithoutOggPage(music, 3);
  const std::vector<uint8_t> notVorbis(5000, 'x');
  struct Step {
    const char* what;
    const std::vector<uint8_t>* stream;
    size_t capacity;  // 0: room for all of it
  };
  const Step steps[] = {
      {"a tone", &tone, 0},
      {"music from the same encoder", &music, 0},
      {"the tone cut off part way", &tone, 3000},
      {"the music after the cut", &music, 0},
      {"stereo at another rate", &stereo, 0},
      {"the tone after the stereo", &tone, 0},
      {"not Vorbis", &notVorbis, 0},
      {"the music with a page missing", &holed, 0},
      {"the tone again", &tone, 0},
  };
  COggMemoryDecoder decoder;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    std::vector<uint8_t> expected = s.stream == &notVorbis ? std::vector<uint8_t>{} : ReferenceOggDecode(*s.stream);
    if (s.stream != &notVorbis) {
      ASSERT_GT(expected.size(), 8000u);
    }
    const size_t capacity = s.capacity ? s.capacity : expected.size() + 4096;
    if (expected.size() > capacity) expected.resize(capacity);
    EXPECT_EQ(Decode(decoder, *s.stream, capacity), expected);
  }
}

}  // namespace
