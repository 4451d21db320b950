#include "sound/music_player.h"

#include "platform/direct_sound_device.h"

CMusicPlayer::CMusicPlayer(CDirectSoundDevice* device, CMusicChannel::Timing timing) {
  auto mixer = device ? device->GetDirectSound() : nullptr;
  for (auto& channel : channels_) channel = std::make_unique<CMusicChannel>(mixer, timing);
}

CMusicPlayer::CMusicPlayer(std::unique_ptr<CMusicChannel> first, std::unique_ptr<CMusicChannel> second)
    : channels_{std::move(first), std::move(second)} {}

void CMusicPlayer::SetDefaultFades(int32_t fadeInTicks, int32_t fadeOutTicks) {
  defaultFadeIn_ = fadeInTicks;
  defaultFadeOut_ = fadeOutTicks;
}

int CMusicPlayer::Play(const char* name, int32_t loops, int32_t volume, int32_t fadeInTicks,
                       int32_t fadeOutTicks) {
  if (fadeInTicks == -1) fadeInTicks = defaultFadeIn_;
  if (fadeOutTicks == -1) fadeOutTicks = defaultFadeOut_;
  channels_[size_t(current_)]->Stop(fadeOutTicks != 0, fadeOutTicks);
  current_ ^= 1;
  CMusicChannel& next = *channels_[size_t(current_)];
  next.SetStartVolume(volume);
  return next.Play(name, loops, fadeInTicks != 0, fadeInTicks);
}

int CMusicPlayer::Stop(int32_t fadeOutTicks) {
  if (fadeOutTicks == -1) fadeOutTicks = defaultFadeOut_;
  return channels_[size_t(current_)]->Stop(fadeOutTicks != 0, fadeOutTicks);
}

int CMusicPlayer::IsPlaying() { return channels_[size_t(current_)]->IsPlaying(); }

void CMusicPlayer::SetVolume(int32_t volume) { channels_[size_t(current_)]->SetVolume(volume); }

void CMusicPlayer::Pause() {
  if (channels_[size_t(current_)]) channels_[size_t(current_)]->Pause();
}

void CMusicPlayer::Resume() {
  if (channels_[size_t(current_)]) channels_[size_t(current_)]->Resume();
}
