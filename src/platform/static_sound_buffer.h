// One static sound buffer: a whole sound copied in, then played, looped,
// stopped, set in volume (hundredths of a decibel) and placed, by a stereo
// pan or by a 3D position around a listener at the origin facing +z.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound_mixer.h"

class CStaticSoundBuffer {
 public:
  CStaticSoundBuffer(std::shared_ptr<platform::SoundMixer> device, int32_t is3D);
  ~CStaticSoundBuffer();
  CStaticSoundBuffer(const CStaticSoundBuffer&) = delete;
  CStaticSoundBuffer& operator=(const CStaticSoundBuffer&) = delete;

  // A new buffer holding a copy of the data (size cut to a multiple of 4):
  // 1 loaded, 0 without a device, with no data or with a format the mixer
  // cannot play.
  int Create(const uint8_t* data, int32_t size, int32_t channels, int32_t samplesPerSecond,
             int32_t bitsPerSample);
  // Applies the stored position and plays from the current play position:
  // 1 when it plays, 0 when nothing is loaded.
  int Play(int32_t loop);
  // Stops, keeping the play position; with wait, waits (at most 100 ms)
  // until the buffer no longer plays.
  void Stop(int32_t wait);
  void SetVolume(int32_t volume);
  void StorePosition(float x, float y, float z);
  void ApplyPosition(float x, float y, float z);
  void Release();

  int32_t IsLoaded() const { return loaded_; }
  int32_t IsPlaying() const;
  int32_t GetSize() const { return size_; }
  int32_t GetAttenuation() const { return attenuation_; }
  // The pan given to a panned buffer (hundredths of a decibel on the far side).
  int32_t GetPan() const { return pan_; }
  float GetStoredX() const { return x_; }
  float GetStoredY() const { return y_; }
  float GetStoredZ() const { return z_; }

 private:
  void UpdateGains();

  std::shared_ptr<platform::SoundMixer> device_;
  std::unique_ptr<platform::SoundVoice> voice_;
  int32_t size_ = 0, channels_ = 0, samplesPerSecond_ = 0, bitsPerSample_ = 0;
  int32_t is3D_ = 0, loaded_ = 0;
  float x_ = 0, y_ = 0, z_ = 0;
  // What the buffer applies: attenuation, pan or 3D position.
  int32_t attenuation_ = 0, pan_ = 0;
  float placedX_ = 0, placedY_ = 0, placedZ_ = 0;
};
