// The game's sound services on the real game object with the audio device
// replaced by one the test reads: the sound-effect command's records and
// position folding, the voice command's wait, switches, flags and skip rules,
// system sounds, piano notes, the volume line, the restart of looping
// channels after a load, and the silent game without a device.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "platform/direct_sound_device.h"
#include "platform/sound_mixer.h"
#include "platform/static_sound_buffer.h"
#include "product/game.h"
#include "support/game_harness.h"
#include "support/sound_writer.h"
#include "sysdata/system_file.h"

using namespace testsupport;

namespace {

class SoundGame : public CGame {
 public:
  SoundGame(host::Window* window, CSystemFile*, int32_t w, int32_t h, int32_t depth)
      : CGame(window, nullptr, w, h, depth) {
    systemFile_ = &file;  // the file is made after the game's base
  }
  CSystemFile file;
  std::map<int32_t, int32_t> settings{{100, 100}, {101, 100}, {102, 100}, {104, 100},
                                      {200, 1},   {201, 1},   {202, 1},   {204, 1}};
  int32_t GetSystemSetting(int32_t n) override {
    auto it = settings.find(n);
    return it == settings.end() ? CGame::GetSystemSetting(n) : it->second;
  }
  CStaticSoundBuffer* Effect(int i) { return sound_.effectBuffers[size_t(i)].get(); }
  CStaticSoundBuffer* Voice(int i) { return sound_.voiceBuffers[size_t(i)].get(); }
  CStaticSoundBuffer* System(int i) { return sound_.systemBuffers[size_t(i)].get(); }
  void SetSkip(int32_t on) { skipFlag_ = on; }
  void SetCurrentMessage(int32_t m) { script_.currentMessage = m; }
  void Command(int32_t code, std::vector<int32_t> values, const char* voice = nullptr) {
    if (voice) SetCommandText(code, 1, voice);
    SystemCommand(code, int32_t(values.size()), values.data());
  }
  int32_t VoiceWaitCountdown() const { return frame_.voiceWaitCountdown; }
};

struct ManualOutput {
  ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(true); }
  ~ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(false); }
};

// Sound effects se0..se2 (100, 200, 300 ms), system sounds sys0..sys4
// (10..50 ms), piano notes, and voices of characters "ka" and "mi".
// Without a configuration screen, so that a character's voices follow its own switch.
void WriteSoundFiles(const TempGameFolder& folder) {
  WriteMinimalGameFiles(folder, WithScreensLeftOut({}, {mode::kConfig}));
  folder.Write("spt/selist.xtx", SoundNameTable({"se0", "se1", "se2"}));
  folder.Write("kel/systemse.xtx", SoundNameTable({"sys0", "sys1", "sys2", "sys3", "sys4", "sys5"}));
  folder.Write("spt/charaname.xtx", SoundNameTable({"nobody", "kaori", "mika"}));
  for (int i = 0; i < 3; ++i) folder.Write("vaw/se/se" + std::to_string(i) + ".vaw", ToneVaw(100 * (i + 1), 440));
  for (int i = 0; i < 6; ++i) folder.Write("vaw/sys/sys" + std::to_string(i) + ".vaw", ToneVaw(10 * (i + 1), 880));
  folder.Write("vaw/sys/o4c.vaw", ToneVaw(15, 262));
  folder.Write("vaw/sys/o4a.vaw", ToneVaw(25, 440));
  folder.Write("vaw/sys/o5c.vaw", ToneVaw(35, 523));
  const VoicePack ka = MakeVoicePack({{"ka0001", ToneVaw(1200, 300)}, {"ka0002", OggToneVaw(500, 350)}});
  folder.Write("cdvaw/ka.vtb", ka.index);
  folder.Write("cdvaw/ka.vpk", ka.data);
  const VoicePack mi = MakeVoicePack({{"mi0001", ToneVaw(800, 500)}});
  folder.Write("cdvaw/mi.vtb", mi.index);
  folder.Write("cdvaw/mi.vpk", mi.data);
}

// Bytes of a 22050 Hz mono 16-bit tone of ms milliseconds in a static buffer.
int32_t Bytes(int ms) { return (22050 * ms / 1000 * 2) & ~3; }  // as the buffers cut it

class SoundServices : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSoundFiles(h.Folder());
    game = &h.Start<SoundGame>();
  }
  ManualOutput manual;
  GameHarness h;
  SoundGame* game = nullptr;
};

TEST_F(SoundServices, SoundEffectCommandFoldsPositionsAndPlaysAtItsVolume) {
  game->settings[101] = 80;
  game->Command(kCommandSoundEffect, {1, 2, 10, 1, 200, 10, 128, 3, 255, 127, 130, 9});
  const auto& record = game->GetSoundChannels().effects[2];
  EXPECT_EQ(record, (CCommonGame::SoundChannelRecord{1, 1, 10, -56, 10, -128, 3, -1, 127, -126, 9}));
  CStaticSoundBuffer* buffer = game->Effect(2);
  EXPECT_EQ(buffer->GetSize(), Bytes(200));
  EXPECT_EQ(buffer->IsPlaying(), 1);
  EXPECT_FLOAT_EQ(buffer->GetStoredX(), -5.6f);
  EXPECT_FLOAT_EQ(buffer->GetStoredY(), 1.0f);
  EXPECT_FLOAT_EQ(buffer->GetStoredZ(), -12.8f);
  EXPECT_EQ(buffer->GetAttenuation(), -1000);  // 80 + 10
  // A short command: everything after the channel is 0.
  game->Command(kCommandSoundEffect, {0, 5});
  EXPECT_EQ(game->GetSoundChannels().effects[5], (CCommonGame::SoundChannelRecord{0, 0}));
  EXPECT_EQ(game->Effect(5)->GetSize(), Bytes(100));
  // -1 stops the channel and clears its loop flag.
  game->Command(kCommandSoundEffect, {-1, 2});
  EXPECT_EQ(buffer->IsPlaying(), 0);
  EXPECT_EQ(game->GetSoundChannels().effects[2][0], 0);
  // Channels out of range and a switch that is off play nothing.
  game->Command(kCommandSoundEffect, {1, 8});
  game->settings[201] = 0;
  game->Command(kCommandSoundEffect, {2, 3});
  EXPECT_EQ(game->Effect(3)->IsLoaded(), 0);
}

TEST_F(SoundServices, TheScriptsWordsAreHeldSoThatTheRecordIsOneASaveKeeps) {
  // Numbers as far as a script word goes: the record keeps them to the range
  // a load accepts, and the volume sums stay defined.
  for (int32_t setting : {INT32_MAX, INT32_MIN, 100}) {
    game->settings[101] = setting;
    game->Command(kCommandSoundEffect, {1, 2, INT32_MAX, 1, INT32_MIN, INT32_MAX, 0, INT32_MIN});
    const auto& record = game->GetSoundChannels().effects[2];
    for (int w = 0; w < CCommonGame::kRecordWords; ++w) {
      EXPECT_LE(record[size_t(w)], CCommonGame::kChannelWordLimit) << w;
      EXPECT_GE(record[size_t(w)], -CCommonGame::kChannelWordLimit) << w;
    }
    EXPECT_EQ(record[CCommonGame::kRecordVolume], CCommonGame::kChannelWordLimit);
    EXPECT_EQ(game->Effect(2)->IsPlaying(), 1) << setting;
  }
  game->Command(kCommandSoundEffect, {INT32_MAX, 3});
  EXPECT_EQ(game->GetSoundChannels().effects[3][CCommonGame::kRecordNumber], CCommonGame::kChannelWordLimit);
  EXPECT_EQ(game->Effect(3)->IsLoaded(), 0) << "no such sound";
}

TEST_F(SoundServices, SkippingLeavesSoundEffectsOutAndStopsLoops) {
  game->Command(kCommandSoundEffect, {0, 1, 0, 1});
  ASSERT_EQ(game->Effect(1)->IsPlaying(), 1);
  game->SetSkip(1);
  game->Command(kCommandSoundEffect, {2, 4});
  EXPECT_EQ(game->Effect(4)->IsLoaded(), 0);
  game->Command(kCommandSoundEffect, {2, 1});
  EXPECT_EQ(game->Effect(1)->IsPlaying(), 0);
  EXPECT_EQ(game->GetSoundChannels().effects[1][0], 0);
}

TEST_F(SoundServices, AVoiceSetsTheWaitToItsLengthAndMarksItsCharacter) {
  game->Command(kCommandVoice, {7, 0, 0, 0, 0, 0, 0}, "ka0001");
  EXPECT_EQ(game->IsVoiceWaiting(), 1);
  EXPECT_EQ(game->VoiceWaitCountdown(), 1200);
  EXPECT_EQ(game->GetVoiceLength(), 1200);
  EXPECT_EQ(game->IsMessageVoiced(), 1);
  EXPECT_EQ(game->Voice(0)->IsPlaying(), 1);
  EXPECT_EQ(game->IsVoiceHeard(1), 1);
  EXPECT_EQ(game->IsVoiceHeard(2), 0);
  EXPECT_STREQ(game->GetSoundChannels().voiceNames[0].data(), "ka0001");
  // An Ogg voice on channel 1, a 3D channel.
  game->Command(kCommandVoice, {8, 1}, "ka0002");
  EXPECT_EQ(game->VoiceWaitCountdown(), 500);
  EXPECT_EQ(game->Voice(1)->IsPlaying(), 1);
  // Channels 2 and 3 set no wait.
  game->Command(kCommandVoice, {9, 2}, "mi0001");
  EXPECT_EQ(game->VoiceWaitCountdown(), 500);
  EXPECT_EQ(game->Voice(2)->IsPlaying(), 1);
  // A missing voice starts no wait and leaves the length at 7000.
  game->Command(kCommandVoice, {10, 0}, "ka9999");
  EXPECT_EQ(game->GetVoiceLength(), 7000);
  EXPECT_EQ(game->Voice(0)->IsPlaying(), 0);
}

TEST_F(SoundServices, SwitchedOffVoicesAreLoadedAndTimedButNotHeard) {
  struct Case {
    const char* what;
    int32_t setting;  // turned off (0 none)
    int32_t voiceSwitchOf;  // character whose voices are off (-1 none)
  } cases[] = {{"voice switch 202", 202, -1}, {"character switch", 0, 1}};
  for (const Case& c : cases) {
    game->settings[202] = c.setting == 202 ? 0 : 1;
    for (int k = 0; k < 3; ++k) game->SetVoiceOn(k, k != c.voiceSwitchOf);
    game->Command(kCommandVoice, {1, 0}, "ka0001");
    EXPECT_EQ(game->VoiceWaitCountdown(), 1200) << c.what;
    EXPECT_EQ(game->Voice(0)->IsLoaded(), 1) << c.what;
    EXPECT_EQ(game->Voice(0)->IsPlaying(), 0) << c.what;
    EXPECT_EQ(game->IsVoiceHeard(1), 1) << c.what;
  }
  EXPECT_EQ(game->IsVoiceOn(1), 0);
  EXPECT_EQ(game->IsVoiceCut("KA0001"), 1);
  EXPECT_EQ(game->IsVoiceCut("mi0001"), 0);
  EXPECT_EQ(game->PlayVoiceFile("ka0001"), 1);  // cut: nothing to play, but not a failure
  EXPECT_EQ(game->Voice(0)->IsPlaying(), 0);
  game->SetVoiceOn(1, 1);
  game->settings[202] = 1;
  EXPECT_EQ(game->PlayVoiceFile("ka0001"), 1);
  EXPECT_EQ(game->Voice(0)->IsPlaying(), 1);
  EXPECT_EQ(game->PlayVoiceFile("ka0404"), 0);
}

TEST_F(SoundServices, SkipAndControlSkipFollowTheReadRule) {
  game->SetSkip(1);
  game->Command(kCommandVoice, {1, 0}, "ka0001");
  EXPECT_EQ(game->Voice(0)->IsLoaded(), 0);
  EXPECT_EQ(game->IsVoiceHeard(1), 1);  // mustSetVoiceFlag is on by default
  game->SetSkip(0);
  game->SetControlSkip(1);
  game->settings[2] = 0;
  game->SetCurrentMessage(5);
  game->Command(kCommandVoice, {1, 0}, "ka0001");
  EXPECT_EQ(game->Voice(0)->IsPlaying(), 1) << "an unread message keeps its voice";
  game->Voice(0)->Stop(0);
  game->SetMessageRead(5, -1);
  game->Command(kCommandVoice, {1, 1}, "ka0002");
  EXPECT_EQ(game->Voice(1)->IsLoaded(), 0) << "a read message loses it";
  game->settings[2] = 1;
  game->SetMessageRead(6, -1);
  game->SetCurrentMessage(7);
  game->Command(kCommandVoice, {1, 2}, "mi0001");
  EXPECT_EQ(game->Voice(2)->IsLoaded(), 0) << "skipping unread messages too loses all";
}

TEST_F(SoundServices, SystemSoundsClickSoundsAndPianoNotes) {
  game->PlayClickSound(4);
  EXPECT_EQ(game->System(0)->GetSize(), Bytes(30));  // system sound 2
  game->PlaySystemSound(5, 1);  // not preloaded: read from kel\systemse.xtx
  EXPECT_EQ(game->System(0)->GetSize(), Bytes(60));
  game->PlaySystemSound(-1, 0);  // what the loader holds
  EXPECT_EQ(game->System(0)->GetSize(), Bytes(60));
  game->settings[102] = 70;
  game->PlaySystemSound(1, 1);
  EXPECT_EQ(game->System(0)->GetAttenuation(), -3000);
  game->settings[202] = 0;
  game->PlaySystemSound(3, 1);
  EXPECT_EQ(game->System(0)->GetSize(), Bytes(20));
  struct Note {
    int32_t n;
    int ms;
  } notes[] = {{0, 15}, {5, 25}, {7, 35}};
  for (const Note& note : notes) {
    game->PlayPianoNote(note.n);
    // Sound files take the two system buffers in turn.
    const int32_t a = game->System(0)->GetSize(), b = game->System(1)->GetSize();
    EXPECT_TRUE(a == Bytes(note.ms) || b == Bytes(note.ms)) << note.n;
  }
  EXPECT_EQ(game->PlaySoundFile("nothing", 0), 0);
  game->settings[201] = 0;
  EXPECT_EQ(game->PlaySoundFile("o4c", 0), 0);
}

// The system file's volume mode says where the voice volume setting goes:
// the mixer's wave line with mode 0 (its default), the device's master
// attenuation with mode 1; a setting already applied is not applied again.
TEST_F(SoundServices, TheVoiceVolumeSettingGoesWhereTheSystemFilesVolumeModeSays) {
  game->settings.erase(102);
  const int32_t attenuation = game->GetSoundDevice()->GetMasterAttenuation();
  game->SetSystemSetting(102, 40);
  ASSERT_EQ(game->file.GetSystemInt(sysfile::SystemField::kDirectXVolumeMode), 0);
  EXPECT_EQ(game->IsDirectXVolumeMode(), 0);
  game->ApplyVolumeSetting(102);
  const uint16_t forty = uint16_t(40 * 0xFFFF / 100);
  EXPECT_EQ(platform::GetWaveOutputLevels(), (std::array<uint16_t, 2>{forty, forty}));
  EXPECT_EQ(game->GetSoundDevice()->GetMasterAttenuation(), attenuation);

  game->file.SetSystemInt(sysfile::SystemField::kDirectXVolumeMode, 1);
  EXPECT_EQ(game->IsDirectXVolumeMode(), 1);
  game->ApplyVolumeSetting(102);
  EXPECT_EQ(game->GetSoundDevice()->GetMasterAttenuation(), attenuation) << "40 is applied already";
  game->SetSystemSetting(102, 70);
  game->ApplyVolumeSetting(102);
  EXPECT_NE(game->GetSoundDevice()->GetMasterAttenuation(), attenuation);
  EXPECT_EQ(platform::GetWaveOutputLevels(), (std::array<uint16_t, 2>{forty, forty}));
}

TEST_F(SoundServices, LoopingChannelsRestartAfterALoadAndANewStateForgetsThem) {
  game->Command(kCommandSoundEffect, {2, 6, 0, 1});
  game->Command(kCommandVoice, {3, 3, 0, 1}, "mi0001");
  game->Command(kCommandSoundEffect, {1, 0});
  game->StopVoicesAndSounds();
  ASSERT_EQ(game->Effect(6)->IsPlaying(), 0);
  game->RestartLoopingSounds();
  EXPECT_EQ(game->Effect(6)->IsPlaying(), 1);
  EXPECT_EQ(game->Voice(3)->IsPlaying(), 1);
  EXPECT_EQ(game->Effect(0)->IsPlaying(), 0);
  game->StopVoicesAndSounds();
  game->ResetGameState();
  game->RestartLoopingSounds();
  EXPECT_EQ(game->Effect(6)->IsPlaying(), 0);
  EXPECT_EQ(game->Voice(3)->IsPlaying(), 0);
}

// The history, the save and load screens, the system menu and the title
// silence the story's voices and sound effects as they open; back in the
// story, the looped ones play again (but after the title, which ends the
// story) and the others stay silent.
TEST_F(SoundServices, ScreensThatLeaveTheStoryStopItsSoundsAndItsLoopsPlayOnAfter) {
  for (int32_t screen : {mode::kBackLog, mode::kSave, mode::kLoad, mode::kSystemMenu, mode::kTitle}) {
    SCOPED_TRACE(screen);
    game->Command(kCommandSoundEffect, {2, 6, 0, 1});
    game->Command(kCommandVoice, {3, 3, 0, 1}, "mi0001");
    game->Command(kCommandSoundEffect, {1, 2});
    ASSERT_EQ(game->Effect(6)->IsPlaying(), 1);
    ASSERT_EQ(game->Voice(3)->IsPlaying(), 1);
    ASSERT_EQ(game->Effect(2)->IsPlaying(), 1);
    game->SetNextMode(screen);
    game->ChangeMode();
    h.RunFrames(1);
    EXPECT_EQ(game->GetCurrentMode(), screen);
    EXPECT_EQ(game->Effect(6)->IsPlaying(), 0);
    EXPECT_EQ(game->Voice(3)->IsPlaying(), 0);
    EXPECT_EQ(game->Effect(2)->IsPlaying(), 0);
    game->SetNextMode(mode::kPrintMessage);
    game->ChangeMode();
    h.RunFrames(1);
    EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
    const int32_t loops = screen == mode::kTitle ? 0 : 1;  // the title forgets the story's loops
    EXPECT_EQ(game->Effect(6)->IsPlaying(), loops);
    EXPECT_EQ(game->Voice(3)->IsPlaying(), loops);
    EXPECT_EQ(game->Effect(2)->IsPlaying(), 0);
  }
}

TEST(SoundServicesSilent, WithoutADeviceTheGameRunsSilentAndKeepsItsRecords) {
  GameHarness h;
  WriteSoundFiles(h.Folder());
  SoundGame& game = h.Start<SoundGame>();
  EXPECT_EQ(game.GetSoundDevice()->GetDirectSound(), nullptr);
  game.Command(kCommandSoundEffect, {1, 2, 0, 1, 20});
  EXPECT_EQ(game.GetSoundChannels().effects[2][3], 20);
  EXPECT_EQ(game.Effect(2)->IsLoaded(), 0);
  game.Command(kCommandVoice, {1, 0}, "ka0001");
  EXPECT_EQ(game.VoiceWaitCountdown(), 1200);
  EXPECT_EQ(game.PlayVoiceFile("ka0001"), 0);
  game.PlaySystemSound(1, 0);
  game.PlayPianoNote(3);
  game.RestartLoopingSounds();
  h.RunFrames(3);
}

}  // namespace
