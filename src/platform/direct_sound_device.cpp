// The sound device over one SDL audio device.
#include "platform/direct_sound_device.h"

#include <SDL.h>

#include <cstring>

#include "host/sdl_allocator.h"

namespace {

bool g_manualOutput = false;

void MixCallback(void* userdata, Uint8* stream, int len) {
  static_cast<platform::SoundMixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream),
                                                    len / int(sizeof(int16_t) * platform::kMixChannels));
}

}  // namespace

void CDirectSoundDevice::SetManualOutputForTesting(bool manual) { g_manualOutput = manual; }

CDirectSoundDevice::CDirectSoundDevice(host::Window* window) : window_(window) {}

CDirectSoundDevice::~CDirectSoundDevice() { Release(); }

void CDirectSoundDevice::SetFormat(int32_t channels, int32_t samplesPerSecond, int32_t bitsPerSample) {
  channels_ = channels;
  samplesPerSecond_ = samplesPerSecond;
  bitsPerSample_ = bitsPerSample;
}

void CDirectSoundDevice::Create(int32_t) {
  if (mixer_) return;
  auto mixer = std::make_shared<platform::SoundMixer>();
  if (g_manualOutput) {
    mixer_ = std::move(mixer);
    return;
  }
  host::UseSdlAllocator();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audioInit_ = true;
  // The dummy driver plays to nowhere: the game is then silent as without a device.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    Release();
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = platform::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = platform::kMixChannels;
  want.samples = 1024;
  want.callback = MixCallback;
  want.userdata = mixer.get();
  output_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (output_ == 0) {
    Release();
    return;
  }
  mixer_ = std::move(mixer);
  // One period in whole milliseconds, rounded up.
  if (have.freq > 0)
    periodMs_ = uint32_t((uint64_t(have.samples) * 1000 + uint64_t(have.freq) - 1) / uint64_t(have.freq));
  SDL_PauseAudioDevice(output_, 0);
}

void CDirectSoundDevice::SetMasterVolume(int32_t volume) {
  if (mixer_) masterAttenuation_ = volume * 100 - 10000;
}

void CDirectSoundDevice::CloseOutput() {
  // What was mixed last is still on its way out.
  if (output_ != 0) SDL_Delay(2 * periodMs_);
  EndOutput();
}

void CDirectSoundDevice::EndOutput() {
  // Closing the output ends its callback: from here on nothing calls the mixer.
  if (output_ != 0) SDL_CloseAudioDevice(output_);
  output_ = 0;
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioInit_ = false;
}

void CDirectSoundDevice::Release() {
  EndOutput();
  mixer_.reset();
}
