// The music front of the game and the music room: two channels, so that a
// new piece starts on one while the piece before fades out on the other.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sound/music_channel.h"

class CDirectSoundDevice;

class CMusicPlayer {
 public:
  explicit CMusicPlayer(CDirectSoundDevice* device, CMusicChannel::Timing timing = {});
  // Over channels of the caller's making (tests).
  CMusicPlayer(std::unique_ptr<CMusicChannel> first, std::unique_ptr<CMusicChannel> second);

  // Fade ticks of -1 take the defaults; a fade-out of 0 stops the old piece
  // at once, a fade-in of 0 starts the new one at its volume.
  int Play(const char* name, int32_t loops, int32_t volume, int32_t fadeInTicks, int32_t fadeOutTicks);
  int Stop(int32_t fadeOutTicks);
  int IsPlaying();
  void SetVolume(int32_t volume);
  void Pause();
  void Resume();
  void SetDefaultFades(int32_t fadeInTicks, int32_t fadeOutTicks);
  int32_t GetCurrentChannel() const { return current_; }
  CMusicChannel* GetChannel(int i) const { return channels_[size_t(i & 1)].get(); }

 private:
  std::array<std::unique_ptr<CMusicChannel>, 2> channels_;
  int32_t current_ = 0;
  int32_t defaultFadeIn_ = 0, defaultFadeOut_ = 5;
};
