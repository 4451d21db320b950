// The game's sound services: the sound device, its static buffers and the
// shared loader, the script's sound-effect and voice commands with their
// skip rules, system sounds, sound files, voices of the screens, the voice
// switches per character, the volume settings and the restart of looping
// channels after a load.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/encoding.h"
#include "core/common_game.h"
#include "host/clock.h"
#include "platform/direct_sound_device.h"
#include "platform/movie_player.h"
#include "platform/static_sound_buffer.h"
#include "base/ascii.h"
#include "sound/mixer.h"
#include "sound/music_player.h"
#include "sound/wave_buffer.h"
#include "sysdata/system_file.h"
#include "sysdata/system_file_layout.h"

namespace {

// Turns script commands and screen requests into sound: a wave, preloaded or read through the
// shared loader, fills a static buffer, which then gets its volume and is played. Script channels
// keep a record of their last command, from which looping ones can be started again, while the
// screens use the system buffers or voice buffer 0. Creation comes first, and the buffers and the
// music player go before the device, to which the music player was given a plain pointer. Settings
// from 200 up switch the kinds of sound, and those from 100 up give their volumes.
int32_t Word(int32_t count, const int32_t* data, int32_t i) {
  const int32_t limit = CCommonGame::kChannelWordLimit;
  return i < count ? std::clamp(data[i], -limit, limit) : 0;
}
// Positions and motion vectors of 128 and more stand for negative values.
int32_t Fold(int32_t v) { return v >= 128 ? v - 256 : v; }
// Takes 64 bits so that a setting plus a script's offset cannot overflow before it is held: 80
// plus 50 gives 100, and 30 plus -45 gives 0.
int32_t HeldVolume(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 100)); }
// Fades are held to an hour of ticks so that their arithmetic stays defined.
constexpr int32_t kMaxFadeTicks = 36000;
constexpr int32_t kMaxPreloadedSounds = 256;
// -1 passes through as a value of its own; others are held, so -5 becomes 0 and 40000 becomes
// 36000.
int32_t FadeTicks(int32_t t) { return t == -1 ? -1 : std::clamp(t, 0, kMaxFadeTicks); }

}  // namespace

// The order matters: format and 3D choice are handed over before the device is created, and its
// DirectSound object is fetched only afterwards, for the movie player and the static buffers.
void CCommonGame::CreateSoundObjects() {
  sound_.device = std::make_unique<CDirectSoundDevice>(window_);
  sound_.mixer = std::make_unique<CMixer>();
  if (config_.primaryFormatSetFlag)
    sound_.device->SetFormat(config_.soundChannel, config_.samplingRate, config_.samplingBit);
  // The system file can only turn 3D off here, not on, and has to be asked before the flag is
  // handed to the device.
  if (systemFile_ && systemFile_->GetSystemInt(sysfile::SystemField::kSound3DOff)) config_.sound3DFlag = 0;
  sound_.device->Set3D(config_.sound3DFlag);
  sound_.device->Create(0);
  moviePlayer_ = std::make_unique<CMoviePlayer>(
      window_, kMovieNotice, systemFile_ ? systemFile_->GetSystemInt(sysfile::SystemField::kUseVmr9) : 0);
  // The display is looked up at each call instead of being stored, because a change of screen mode
  // deletes it and makes a new one.
  moviePlayer_->SetOutputs([this] { return display_.get(); }, sound_.device->GetDirectSound());
  sound_.music = std::make_unique<CMusicPlayer>(sound_.device.get());
  sound_.music->SetDefaultFades(std::clamp(config_.defaultMusicFadeInTime, 0, kMaxFadeTicks),
                                std::clamp(config_.defaultMusicFadeOutTime, 0, kMaxFadeTicks));
  const auto device = sound_.device->GetDirectSound();
  for (auto& buffer : sound_.systemBuffers) buffer = std::make_unique<CStaticSoundBuffer>(device, 0);
  sound_.systemToggle = 0;
  for (size_t i = 0; i < sound_.voiceBuffers.size(); ++i)
    sound_.voiceBuffers[i] = std::make_unique<CStaticSoundBuffer>(device, i == 1 || i == 3 ? 1 : 0);
  for (size_t i = 0; i < sound_.effectBuffers.size(); ++i)
    sound_.effectBuffers[i] = std::make_unique<CStaticSoundBuffer>(device, i >= 4 ? 1 : 0);
  soundChannels_ = SoundChannels{};
  sound_.loader = std::make_unique<CWaveBuffer>(0);
  const int32_t preloaded = std::clamp(config_.systemSoundLoadNumber, 0, kMaxPreloadedSounds);
  // An entry is added even when there is no name to load, so that the position in the list stays
  // equal to the sound number PlaySystemSound looks up.
  for (int32_t i = 0; i < preloaded; ++i) {
    auto wave = std::make_unique<CWaveBuffer>(0);
    const char* name = tables_.systemSe ? tables_.systemSe->GetToken(2 * i) : nullptr;
    if (name) wave->LoadVaw("sys", name);
    sound_.systemSounds.push_back(std::move(wave));
  }
  if (config_.directXVolumeFlag) sound_.mixer->SetWaveVolume(config_.directXVolume);
}

void CCommonGame::ReleaseSoundBuffers() {
  // The first effect buffer shows that the sound objects still exist; once they are gone there is
  // no music to fade.
  if (sound_.effectBuffers[0]) {
    StopMusic(-1);
    // Time for the fade to be heard; nothing to wait for without an output.
    if (GetSoundDevice() && GetSoundDevice()->GetDirectSound()) host::SystemClock().SleepMs(300);
  }
  // Asked once and kept, because the same answer decides on the pause after the buffers are gone.
  const bool heard = GetSoundDevice() && GetSoundDevice()->GetDirectSound();
  for (auto& buffer : sound_.effectBuffers) buffer.reset();
  for (auto& buffer : sound_.voiceBuffers) buffer.reset();
  for (auto& buffer : sound_.systemBuffers) buffer.reset();
  sound_.music.reset();  // its threads end here
  sound_.loader.reset();
  if (heard) {
    // Nothing sounds any more: the output ends while the pause runs.
    host::Clock& clock = host::SystemClock();
    // Closing counts towards the 300 ms pause: if it takes 120 ms, only 180 are slept. The test
    // before the subtraction keeps the unsigned difference from wrapping.
    const uint32_t start = clock.NowMs();
    sound_.device->CloseOutput();
    const uint32_t spent = clock.NowMs() - start;
    if (spent < 300) clock.SleepMs(300 - spent);
  }
}

// The movie player goes first, since it was given the device's DirectSound object.
// ReleaseSoundBuffers must have run before this, as the music player was built on the device too.
void CCommonGame::ReleaseSoundDevice() {
  moviePlayer_.reset();
  sound_.systemSounds.clear();
  sound_.mixer.reset();
  sound_.device.reset();
}

CDirectSoundDevice* CCommonGame::GetSoundDevice() { return sound_.device.get(); }

// ---- Script commands ----

void CCommonGame::SoundEffectCommand(int32_t count, const int32_t* data) {
  // Number and channel are the two words a command must have; later ones that are missing count as
  // 0.
  if (!data || count < 2) return;
  const int32_t s = data[0], i = data[1];
  if (i < 0 || i >= kSoundEffectChannels) return;
  SoundChannelRecord& record = soundChannels_.effects[size_t(i)];
  CStaticSoundBuffer* buffer = sound_.effectBuffers[size_t(i)].get();
  // A stop works during a skip as well. Clearing the loop word keeps RestartLoopingSounds from
  // bringing the sound back.
  if (s == -1) {
    if (buffer) buffer->Stop(0);
    record[kRecordLoop] = 0;
  }
  if (!skipFlag_ && !controlSkip_) {
    if (s == -1) return;
    StoreChannelRecord(&record, s, count, data);
    PlaySoundEffectChannel(i);
    return;
  }
  // A skip starts no new effect, but the loop on this channel ends because the skipped command
  // would have replaced it. A sound that does not loop plays out.
  if (record[kRecordLoop]) {
    if (buffer) buffer->Stop(0);
    record[kRecordLoop] = 0;
  }
}

// Keeps the command as a fixed record, so that the channel can be played again without the script.
// Values are limited before they are folded: a position of 200 becomes -56, while 127 stays. A
// command of five words sets x and leaves y at 0.
void CCommonGame::StoreChannelRecord(SoundChannelRecord* record, int32_t number, int32_t count,
                                     const int32_t* data) {
  record->fill(0);
  (*record)[kRecordLoop] = Word(count, data, 3);
  (*record)[kRecordNumber] = std::clamp(number, -kChannelWordLimit, kChannelWordLimit);
  (*record)[kRecordVolume] = Word(count, data, 2);
  (*record)[kRecordX] = Fold(Word(count, data, 4));
  (*record)[kRecordY] = Fold(Word(count, data, 5));
  (*record)[kRecordZ] = Fold(Word(count, data, 6));
  (*record)[kRecordMotionMode] = Word(count, data, 7);
  (*record)[kRecordMotionX] = Fold(Word(count, data, 8));
  (*record)[kRecordMotionY] = Fold(Word(count, data, 9));
  (*record)[kRecordMotionZ] = Fold(Word(count, data, 10));
  (*record)[kRecordMotionValue] = Word(count, data, 11);
}

// Bookkeeping comes before the skip tests, so a voice on channel 0 or 1 reaches the backlog even
// when it is not played. Only a command that gets past those tests changes the record and sounds.
void CCommonGame::VoiceCommand(int32_t count, const int32_t* data) {
  if (!data || count < 2) return;
  const int32_t n = data[0], i = data[1];
  if (i < 0 || i >= kVoiceChannels) return;
  const char* f = script_.voiceFileName;
  SoundChannelRecord& record = soundChannels_.voices[size_t(i)];
  CStaticSoundBuffer* buffer = sound_.voiceBuffers[size_t(i)].get();
  const bool skipping = skipFlag_ != 0, control = controlSkip_ != 0;
  if (n != -1) {
    if (i <= 1) SetBacklogLineVoice(f);
    const int32_t k = FindCharacter(f);
    // A voice normally counts as heard only if nothing skips or suppresses it; mustSetVoiceFlag
    // counts it regardless.
    if (k != -1 && systemFile_ && (config_.mustSetVoiceFlag || (!skipping && !voiceSuppress_ && !control)))
      systemFile_->SetVoiceFlag(k);
  }
  // As with effects, a loop must not run on through a skip that passes over the command which
  // would replace it.
  if ((skipping || control) && record[kRecordLoop]) {
    if (buffer) buffer->Stop(0);
    record[kRecordLoop] = 0;
  }
  if (skipping) return;
  // Under the control skip a voice still plays if the message is unread and setting 2 is not 1.
  if (control && (GetSystemSetting(2) == 1 || IsMessageRead(script_.currentMessage, -1))) return;
  if (n == -1) {
    if (buffer) buffer->Stop(0);
    record[kRecordLoop] = 0;
    return;
  }
  StoreChannelRecord(&record, n, count, data);
  // The length of 7000 stands in until the voice reports its own, and remains if the voice cannot
  // be loaded.
  if (i <= 1) {
    messageVoiced_ = 1;
    voiceLength_ = 7000;
  }
  std::array<char, kVoiceNameBytes>& slot = soundChannels_.voiceNames[size_t(i)];
  slot.fill(0);
  // The slot was zeroed and at least two bytes stay free, so the stored name is terminated however
  // long the given one is.
  if (f) std::memcpy(slot.data(), f, strnlen(f, kVoiceNameBytes - 2));
  int32_t length = 0;
  // Success here means loaded, not necessarily audible, so the wait runs for the voice's length
  // even with voices switched off.
  if (PlayVoiceChannel(i, &length) && i <= 1) {
    frame_.voiceWaitActive = 1;
    frame_.voiceWaitCountdown = voiceLength_ = length;
  }
}

// ---- Playing the channels ----

int CCommonGame::PlaySoundEffectChannel(int32_t i) {
  // A switched-off effect counts as success; its record is already stored, so a loop can still be
  // started by a later restart.
  if (!GetSystemSetting(201)) return 1;
  const SoundChannelRecord& record = soundChannels_.effects[size_t(i)];
  const int32_t v = HeldVolume(int64_t(GetSystemSetting(101)) + record[kRecordVolume]);
  // The list holds two entries per sound with the file name first, so number 3 reads entry 6.
  const char* name = tables_.seList ? tables_.seList->GetToken(2 * record[kRecordNumber]) : nullptr;
  if (!name || !sound_.loader || !sound_.loader->LoadVaw("se", name)) return 0;
  CStaticSoundBuffer* buffer = sound_.effectBuffers[size_t(i)].get();
  buffer->Stop(0);
  CreateFromLoader(buffer, *sound_.loader);
  buffer->StorePosition(float(record[kRecordX]) * 0.1f, float(record[kRecordY]) * 0.1f,
                        float(record[kRecordZ]) * 0.1f);
  buffer->SetVolume(v);
  buffer->Play(record[kRecordLoop]);
  return 1;
}

int CCommonGame::PlayVoiceChannel(int32_t i, int32_t* length) {
  const SoundChannelRecord& record = soundChannels_.voices[size_t(i)];
  const char* f = soundChannels_.voiceNames[size_t(i)].data();
  CStaticSoundBuffer* buffer = sound_.voiceBuffers[size_t(i)].get();
  buffer->Stop(0);
  if (!sound_.loader || !sound_.loader->LoadFromPack(f)) return 0;
  // The length is taken before the switch and the cut are tested, because VoiceCommand times its
  // wait by it even for a silent voice.
  if (length) *length = sound_.loader->GetLength();
  CreateFromLoader(buffer, *sound_.loader);
  buffer->StorePosition(float(record[kRecordX]) * 0.1f, float(record[kRecordY]) * 0.1f,
                        float(record[kRecordZ]) * 0.1f);
  // Channels 0 and 1 follow switch 202 and volume 102, the others 204 and 104.
  if (!GetSystemSetting(i <= 1 ? 202 : 204)) return 1;
  const int32_t v = HeldVolume(int64_t(record[kRecordVolume]) + GetSystemSetting(i <= 1 ? 102 : 104));
  if (!IsVoiceCut(f)) {
    buffer->SetVolume(v);
    buffer->Play(record[kRecordLoop]);
  }
  return 1;
}

int CCommonGame::CreateFromLoader(CStaticSoundBuffer* buffer, const CWaveBuffer& wave) {
  return buffer->Create(wave.GetData(), wave.GetDataSize(), wave.GetChannels(), wave.GetSamplesPerSecond(),
                        wave.GetBitsPerSample());
}

void CCommonGame::StopVoicesAndSounds() {
  for (auto& buffer : sound_.effectBuffers)
    if (buffer) buffer->Stop(0);
  for (auto& buffer : sound_.voiceBuffers)
    if (buffer) buffer->Stop(0);
}

// Plays again each channel whose record has the loop word set, from the stored record and voice
// name. With onlyStopped, channels that still sound are left alone instead of starting over.
// Passing no length leaves the voice wait untouched.
void CCommonGame::RestartLoopingSounds(bool onlyStopped) {
  auto due = [onlyStopped](const SoundChannelRecord& record, const std::unique_ptr<CStaticSoundBuffer>& buffer) {
    // The buffer test is needed here because the play methods use the buffer without asking.
    return record[kRecordLoop] && buffer && !(onlyStopped && buffer->IsPlaying());
  };
  for (int32_t i = 0; i < kSoundEffectChannels; ++i)
    if (due(soundChannels_.effects[size_t(i)], sound_.effectBuffers[size_t(i)])) PlaySoundEffectChannel(i);
  for (int32_t i = 0; i < kVoiceChannels; ++i)
    if (due(soundChannels_.voices[size_t(i)], sound_.voiceBuffers[size_t(i)])) PlayVoiceChannel(i, nullptr);
}

// Changes the records only: a loop that sounds now goes on, but a restart no longer picks it up.
void CCommonGame::ClearSoundLoopFlags() {
  for (auto& record : soundChannels_.effects) record[kRecordLoop] = 0;
  for (auto& record : soundChannels_.voices) record[kRecordLoop] = 0;
}

// ---- Services of the screens ----

void CCommonGame::PlaySystemSound(int32_t n, int32_t kind) {
  // Kind 0 follows the effect switch and volume, any other kind those of the voices.
  const int32_t w = kind != 0 ? 1 : 0;
  if (!GetSystemSetting(201 + w) || n < -1) return;
  char line[64];
  std::snprintf(line, sizeof line, enc::GetBuiltInTexts().systemSoundLine, n);
  AddDebugLine(line);
  const CWaveBuffer* wave = sound_.loader.get();
  // Preloaded sounds have their own wave and leave the loader alone; higher numbers are loaded
  // now. -1 takes neither branch and plays what the loader already holds.
  if (n >= 0 && n < int32_t(sound_.systemSounds.size())) {
    wave = sound_.systemSounds[size_t(n)].get();
  } else if (n >= 0) {
    const char* name = tables_.systemSe && n <= INT32_MAX / 2 ? tables_.systemSe->GetToken(2 * n) : nullptr;
    if (!name || !sound_.loader || !sound_.loader->LoadVaw("sys", name)) return;
  }
  CStaticSoundBuffer* buffer = sound_.systemBuffers[size_t(sound_.systemToggle)].get();
  if (!wave || !buffer) return;
  CreateFromLoader(buffer, *wave);
  buffer->SetVolume(GetSystemSetting(101 + w));
  buffer->Play(0);
}

void CCommonGame::PlayClickSound(int32_t n) { PlaySystemSound(n == 4 ? 2 : n, 0); }

int CCommonGame::PlaySoundFileOn(const char* name, int32_t onSwitch, int32_t volume) {
  if (!GetSystemSetting(onSwitch) || !sound_.loader || !sound_.systemBuffers[0]) return 0;
  // Alternating between two buffers lets the previous sound ring on while the new one starts. The
  // switch happens before the load, so a failed load still silences the older buffer.
  sound_.systemToggle ^= 1;
  CStaticSoundBuffer* buffer = sound_.systemBuffers[size_t(sound_.systemToggle)].get();
  buffer->Stop(0);
  if (!name || !sound_.loader->LoadVaw("sys", name)) return 0;
  CreateFromLoader(buffer, *sound_.loader);
  buffer->SetVolume(HeldVolume(volume));
  buffer->Play(0);
  return 1;
}

int CCommonGame::PlaySoundFile(const char* name, int32_t offset) {
  return PlaySoundFileOn(name, 201, GetSystemSetting(101) + offset);
}

int CCommonGame::PlaySystemSoundFile(const char* name) { return PlaySoundFileOn(name, 202, GetSystemSetting(102)); }

// Shares buffer 0 with the script's first voice channel, so it ends a line playing there. A cut
// voice reports success without a sound.
int CCommonGame::PlayVoiceFile(const char* f) {
  if (!GetSystemSetting(202)) return 0;
  if (IsVoiceCut(f)) return 1;
  CStaticSoundBuffer* buffer = sound_.voiceBuffers[0].get();
  if (!buffer || !sound_.loader) return 0;
  buffer->Stop(0);
  if (!f || !sound_.loader->LoadFromPack(f)) return 0;
  CreateFromLoader(buffer, *sound_.loader);
  buffer->SetVolume(GetSystemSetting(102));
  return buffer->Play(0);
}

void CCommonGame::PlayPianoNote(int32_t n) {
  if (n < 0) return;
  char name[16];
  std::snprintf(name, sizeof name, "o%d_", n / 7 + 4);
  // Each octave holds seven notes and starts at c: 0 gives "o4c", 5 gives "o4a" and 7 gives "o5c".
  name[2] = char('a' + (n % 7 + 2) % 7);
  PlaySoundFile(name, 0);
}

int CCommonGame::IsDirectXVolumeMode() {
  return systemFile_ && systemFile_->GetSystemInt(sysfile::SystemField::kDirectXVolumeMode) != 0;
}

void CCommonGame::ApplyVolumeSetting(int32_t n) {
  const int32_t v = GetSystemSetting(n);
  // Only setting 102 has an effect, and neither 0 nor the value applied last is passed on.
  if (v == 0 || n != 102 || v == sound_.lastWaveVolume) return;
  if (IsDirectXVolumeMode()) {
    if (sound_.device) sound_.device->SetMasterVolume(v);
  } else if (sound_.mixer) {
    sound_.mixer->SetWaveVolume(v);
  }
  sound_.lastWaveVolume = v;
}

// The system file stores the switch inverted, nonzero meaning off, so a character counts as on
// when there is no file.
int CCommonGame::IsVoiceOn(int32_t k) { return systemFile_ && systemFile_->GetVoiceSwitch(k) ? 0 : 1; }

void CCommonGame::SetVoiceOn(int32_t k, int32_t on) {
  if (systemFile_) systemFile_->SetVoiceSwitch(k, on ? 0 : 1);
}

int CCommonGame::IsVoiceHeard(int32_t k) { return systemFile_ ? systemFile_->CheckVoiceFlag(k) : 0; }

// ---- Music ----

CMusicPlayer* CCommonGame::GetMusicPlayer() { return sound_.music.get(); }

// File and title alternate in the list: music 3 has its file at entry 6 and its title at entry 7.
const char* CCommonGame::GetMusicFileName(int32_t n) {
  return n >= 0 && n < musicCount_ && tables_.bgmList ? tables_.bgmList->GetToken(2 * n) : nullptr;
}

const char* CCommonGame::GetMusicTitle(int32_t n) {
  return n >= 0 && n < musicCount_ && tables_.bgmList ? tables_.bgmList->GetToken(2 * n + 1) : nullptr;
}

// Compares without regard to ASCII case; if a file is listed twice, the lowest number wins.
int32_t CCommonGame::FindMusicNumber(const char* name) {
  if (!name) return -1;
  for (int32_t n = 0; n < musicCount_; ++n) {
    const char* file = GetMusicFileName(n);
    if (file && base::EqualsIgnoringAsciiCase(name, file)) return n;
  }
  return -1;
}

int CCommonGame::IsMusicHeard(int32_t n) { return systemFile_ ? systemFile_->CheckMusicFlag(n) : 0; }

int CCommonGame::PlayMusic(int32_t n, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut) {
  if (config_.allMusicSetFlag && systemFile_) systemFile_->CountMusicPlay(n);
  int result = 0;
  if (GetSystemSetting(200)) result = PlayMusicFile(GetMusicFileName(n), loops, volumeOffset, fadeIn, fadeOut);
  // Remembered even when music is switched off or the file fails, so the number to restore follows
  // the script and not the output.
  currentMusic_ = n;
  script_.musicToRestore = n;
  return result;
}

int CCommonGame::PlayMusicFile(const char* name, int32_t loops, int32_t volumeOffset, int32_t fadeIn,
                               int32_t fadeOut) {
  if (!name || !sound_.music) return 0;
  int32_t v = GetSystemSetting(100);
  // -9999 means the plain setting. Any other offset keeps the result between 1 and 100, so 70 plus
  // 40 gives 100 and 30 minus 50 gives 1, not silence.
  if (volumeOffset != -9999) v = std::clamp(v + volumeOffset, 1, 100);
  return sound_.music->Play(name, loops, v, FadeTicks(fadeIn), FadeTicks(fadeOut));
}

// Both numbers are cleared even without a music player, so no music is left marked for restoring.
void CCommonGame::StopMusic(int32_t fadeOut) {
  if (sound_.music) sound_.music->Stop(FadeTicks(fadeOut));
  currentMusic_ = -1;
  script_.musicToRestore = -1;
}
