// The game's volume lines: the wave line sets the output level of the
// process in the percent scale and is put back when the mixer goes; the
// synthesizer and CD lines are not found on this platform.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include "platform/sound_mixer.h"

namespace {

TEST(Mixer, WaveLineSetsTheOutputLevelAndIsRestored) {
  platform::SetWaveOutputLevels(0xFFFF, 0);
  {
    CMixer mixer;
    EXPECT_EQ(mixer.GetVolume(CMixer::kWave), 49);  // (0xFFFF + 0) / 2 x 100 / 0xFFFF
    struct Case {
      int32_t percent;
      uint16_t level;
    } cases[] = {{50, 32767}, {100, 0xFFFF}, {0, 0}, {1, 655}, {150, 0xFFFF}, {-5, 0}};
    for (const Case& c : cases) {
      mixer.SetWaveVolume(c.percent);
      EXPECT_EQ(platform::GetWaveOutputLevels()[0], c.level) << c.percent;
      EXPECT_EQ(platform::GetWaveOutputLevels()[1], c.level) << c.percent;
    }
    mixer.SetWaveVolume(30);
    EXPECT_EQ(mixer.GetVolume(CMixer::kWave), 29);
    // Lines that are not found change nothing.
    mixer.SetCDVolume(80);
    mixer.SetSynthVolume(80);
    EXPECT_EQ(mixer.GetVolume(CMixer::kCD), 0);
    EXPECT_EQ(mixer.IsFound(CMixer::kSynth), 0);
    EXPECT_EQ(platform::GetWaveOutputLevels()[0], 19660);
  }
  // Back to the start volume, 49 percent.
  EXPECT_EQ(platform::GetWaveOutputLevels()[0], 32112);
  platform::SetWaveOutputLevels(0xFFFF, 0xFFFF);
}

TEST(Mixer, OutputLevelScalesTheWholeMix) {
  auto mixer = std::make_shared<platform::SoundMixer>();
  platform::SoundVoice voice(mixer);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 64; ++i) {
    bytes.push_back(uint8_t(20000 & 0xFF));
    bytes.push_back(uint8_t(20000 >> 8));
  }
  ASSERT_TRUE(voice.SetData(bytes, 1, 44100, 16));
  voice.Play(true);
  platform::SetWaveOutputLevels(32767, 0xFFFF);
  int16_t out[32];
  mixer->Mix(out, 16);
  EXPECT_EQ(out[0], 9999);
  EXPECT_EQ(out[1], 20000);
  platform::SetWaveOutputLevels(0xFFFF, 0xFFFF);
}

}  // namespace
