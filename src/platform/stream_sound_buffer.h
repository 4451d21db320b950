// A music streaming buffer: two seconds of 44100 Hz 16-bit stereo that play
// looping while the music thread refills the half that is not playing. The
// play cursor raises notification 0 when it reaches the start (also when play
// starts there), 1 when it reaches the middle, and 2 when the buffer stops.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sound_mixer.h"

class CStreamSoundBuffer {
 public:
  static constexpr size_t kBytes = 352800;
  // notify runs on the audio thread or the caller's and must not block.
  CStreamSoundBuffer(std::shared_ptr<platform::SoundMixer> device, std::function<void(int)> notify);
  void Write(size_t offset, const uint8_t* bytes, size_t count) { voice_.Write(offset, bytes, count); }
  void SetPosition(size_t offset) { voice_.SetPosition(offset); }
  void Play() { voice_.Play(true); }
  void Stop() { voice_.Stop(); }
  bool IsPlaying() const { return voice_.IsPlaying(); }
  // Hundredths of a decibel, -10000 (silence) to 0.
  void SetVolume(int32_t attenuation);

 private:
  platform::SoundVoice voice_;
};
