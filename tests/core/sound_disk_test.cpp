// The game heard through SDL's disk audio driver, which writes the mix to a
// file: a script's sound effect sounds on the side it was placed and at its
// volume, a voice is heard and sets the voice wait to its length, switches
// that are off and skip mode give silence. Thresholds are loose: the test
// checks levels, not samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/script_codes.h"
#include "platform/direct_sound_device.h"
#include "product/game.h"
#include "support/disk_audio.h"
#include "support/game_harness.h"
#include "support/sound_writer.h"
#include "sysdata/system_file.h"

using namespace testsupport;

namespace {

class DiskGame : public CGame {
 public:
  DiskGame(host::Window* window, CSystemFile*, int32_t w, int32_t h, int32_t depth)
      : CGame(window, nullptr, w, h, depth) {
    systemFile_ = &file;  // the file is made after the game's base
  }
  CSystemFile file;
  void SetSkip(int32_t on) { skipFlag_ = on; }
  void Command(int32_t code, std::vector<int32_t> values, const char* voice = nullptr) {
    if (voice) SetCommandText(code, 1, voice);
    SystemCommand(code, int32_t(values.size()), values.data());
  }
  int32_t VoiceWaitCountdown() const { return frame_.voiceWaitCountdown; }
};

constexpr size_t kWindow = 4410;  // frames: 100 ms

struct Levels {
  double left = 0, right = 0;  // RMS of each side in its loudest window
  size_t frames = 0;
};

// A music file whose tone sounds on one side only.
std::vector<uint8_t> OneSidedMusic(bool left, double frequency) {
  std::vector<int16_t> samples = ToneSamples(2, 44100, 4000, frequency);
  for (size_t i = left ? 1 : 0; i < samples.size(); i += 2) samples[i] = 0;
  std::vector<uint8_t> file(64, 0);
  const auto ogg = EncodeOggVorbis(samples, 2, 44100);
  file.insert(file.end(), ogg.begin(), ogg.end());
  return file;
}

// The loudest 100 ms of each side: the silence the driver writes while the
// game starts, however long that takes, does not count.
Levels Measure(const std::string& path) {
  Levels l;
  const auto envelope = DiskAudioEnvelope(path, kWindow);
  l.frames = envelope.size() * kWindow;
  for (const StereoLevel& window : envelope) {
    l.left = std::max(l.left, window.left);
    l.right = std::max(l.right, window.right);
  }
  return l;
}

class SoundThroughDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMinimalGameFiles(h.Folder(), {{"directXVolumeFlag", "0"}});
    h.Folder().Write("spt/selist.xtx", SoundNameTable({"tone"}));
    h.Folder().Write("spt/charaname.xtx", SoundNameTable({"nobody", "kaori"}));
    h.Folder().Write("vaw/se/tone.vaw", ToneVaw(2000, 440, 1, 44100));
    const VoicePack pack = MakeVoicePack({{"ka0001", OggToneVaw(1500, 330)}});
    h.Folder().Write("cdvaw/ka.vtb", pack.index);
    h.Folder().Write("cdvaw/ka.vpk", pack.data);
    h.Folder().Write("spt/bgmlist.xtx", SoundNameTable({"old", "new"}));
    h.Folder().Write("wgq/old.wgq", OneSidedMusic(true, 440));
    h.Folder().Write("wgq/new.wgq", OneSidedMusic(false, 550));
    path = h.Folder().Root() + "/mix.raw";
    audio.emplace(path);
    game = &h.Start<DiskGame>();
  }
  // Lets the output play half a second, then closes the game so that the
  // file is complete.
  Levels Listen() {
    EXPECT_TRUE(WaitForDiskAudio(path, 500));
    h.Stop();
    return Measure(path);
  }
  GameHarness h;
  DiskGame* game = nullptr;
  std::string path;
  std::optional<DiskAudioCapture> audio;  // back to the dummy driver before the harness goes
};

TEST_F(SoundThroughDisk, ASoundEffectIsHeardOnItsSideAtItsVolume) {
  ASSERT_NE(game->GetSoundDevice()->GetDirectSound(), nullptr) << "the disk driver opened no output";
  game->SetSystemSetting(101, 100);
  // x = 100: ten units to the right, the left side 10 dB down.
  game->Command(kCommandSoundEffect, {0, 0, 0, 1, 100});
  const Levels l = Listen();
  ASSERT_GT(l.frames, 4410u);
  // A tone of amplitude 0.5 has an RMS of about 11585 at full volume.
  EXPECT_GT(l.right, 4000);
  EXPECT_LT(l.left, l.right / 2);
  EXPECT_GT(l.left, l.right / 6);
}

TEST_F(SoundThroughDisk, QuieterVolumeSettingsAreQuieter) {
  game->SetSystemSetting(101, 80);  // -20 dB
  game->Command(kCommandSoundEffect, {0, 0, 0, 1});
  const Levels l = Listen();
  EXPECT_GT(l.left, 300);
  EXPECT_LT(l.left, 3000);
  EXPECT_NEAR(l.left, l.right, l.left * 0.1);
}

TEST_F(SoundThroughDisk, AVoiceIsHeardAndSetsTheWait) {
  game->SetSystemSetting(102, 100);
  game->Command(kCommandVoice, {1, 0}, "ka0001");
  EXPECT_EQ(game->IsVoiceWaiting(), 1);
  EXPECT_EQ(game->VoiceWaitCountdown(), 1500);
  const Levels l = Listen();
  EXPECT_GT(l.left, 3000);
  EXPECT_GT(l.right, 3000);
}

TEST_F(SoundThroughDisk, SwitchesOffAndSkippingGiveSilence) {
  game->SetSystemSetting(201, 0);
  game->Command(kCommandSoundEffect, {0, 0, 0, 1});
  game->SetSystemSetting(202, 0);
  game->Command(kCommandVoice, {1, 0}, "ka0001");
  EXPECT_EQ(game->VoiceWaitCountdown(), 1500);
  game->SetSystemSetting(202, 1);
  game->SetSkip(1);
  game->Command(kCommandVoice, {1, 1}, "ka0001");
  const Levels l = Listen();
  ASSERT_GT(l.frames, 4410u);
  EXPECT_LT(l.left, 5);
  EXPECT_LT(l.right, 5);
}

TEST_F(SoundThroughDisk, ACrossFadeLowersTheOldPieceWhileTheNewOneRises) {
  game->SetSystemSetting(100, 100);
  ASSERT_EQ(game->PlayMusic(0, 0, -9999, 0, 0), 1);
  ASSERT_TRUE(WaitForDiskAudio(path, 700));
  // Ten ticks of fade-out on the old piece, ten of fade-in on the new one.
  ASSERT_EQ(game->PlayMusic(1, 0, -9999, 10, 10), 1);
  ASSERT_TRUE(WaitForDiskAudio(path, 1800));
  h.Stop();
  const auto e = DiskAudioEnvelope(path, kWindow);
  ASSERT_GT(e.size(), 20u);
  // Find where the old piece was at its height and where the new one is.
  size_t oldLoud = 0, newLoud = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].left > 4000 && e[i].right < 100 && newLoud == 0) oldLoud = i;
    if (e[i].right > 4000 && e[i].left < 100 && newLoud == 0) newLoud = i;
  }
  ASSERT_GT(oldLoud, 0u) << "the old piece alone was never heard";
  ASSERT_GT(newLoud, oldLoud) << "the new piece never took over alone";
  // Between them both sound (the fades are linear in decibels, so both are
  // quiet where they meet): the old side falls while the new side rises.
  int crossing = 0;
  for (size_t i = oldLoud + 1; i < newLoud; ++i) {
    if (e[i].left > 5 && e[i].right > 5) ++crossing;
    EXPECT_LE(e[i].left, e[i - 1].left * 1.2 + 50) << i;
    EXPECT_GE(e[i].right, e[i - 1].right * 0.8 - 50) << i;
  }
  EXPECT_GE(crossing, 2);
}

}  // namespace
