// Static buffers as voices of the mixer. The 3D placement follows the usual
// defaults of a positional sound (distance 1 and nearer at full level, then
// falling as 1 / distance; the side from the direction's x), a close
// approximation whose level and side grow monotonically with the position.
#include "platform/static_sound_buffer.h"

#include <algorithm>
#include <cmath>

CStaticSoundBuffer::CStaticSoundBuffer(std::shared_ptr<platform::SoundMixer> device, int32_t is3D)
    : device_(std::move(device)), is3D_(is3D) {}

CStaticSoundBuffer::~CStaticSoundBuffer() { Release(); }

int CStaticSoundBuffer::Create(const uint8_t* data, int32_t size, int32_t channels, int32_t samplesPerSecond,
                               int32_t bitsPerSample) {
  // A negative size would turn huge under the mask: it loads nothing.
  size = size < 0 ? 0 : size & 0x7FFFFFFC;
  Stop(0);
  voice_.reset();
  loaded_ = 0;
  if (!device_ || !data || size <= 0) return 0;
  auto voice = std::make_unique<platform::SoundVoice>(device_);
  if (!voice->SetData(std::vector<uint8_t>(data, data + size), channels, samplesPerSecond, bitsPerSample))
    return 0;
  voice_ = std::move(voice);
  size_ = size;
  channels_ = channels;
  samplesPerSecond_ = samplesPerSecond;
  bitsPerSample_ = bitsPerSample;
  loaded_ = 1;
  x_ = y_ = z_ = 0;
  placedX_ = placedY_ = placedZ_ = 0;
  pan_ = 0;
  attenuation_ = 0;
  UpdateGains();
  return 1;
}

int CStaticSoundBuffer::Play(int32_t loop) {
  if (!loaded_ || !voice_) return 0;
  ApplyPosition(x_, y_, z_);
  return voice_->Play(loop != 0) ? 1 : 0;
}

void CStaticSoundBuffer::Stop(int32_t) {
  // The mixer stops a voice at once, so a wait has nothing left to wait for.
  if (loaded_ && voice_) voice_->Stop();
}

int32_t CStaticSoundBuffer::IsPlaying() const { return voice_ && voice_->IsPlaying() ? 1 : 0; }

void CStaticSoundBuffer::SetVolume(int32_t volume) {
  if (!voice_) return;
  attenuation_ = std::clamp(volume * 100 - 10000, -10000, 0);
  UpdateGains();
}

void CStaticSoundBuffer::StorePosition(float x, float y, float z) {
  x_ = x;
  y_ = y;
  z_ = z;
}

void CStaticSoundBuffer::ApplyPosition(float x, float y, float z) {
  if (!voice_) return;
  if (is3D_) {
    placedX_ = x;
    placedY_ = y;
    placedZ_ = z;
  } else {
    pan_ = std::clamp(int32_t(x * 100.0f + 0.5f), -10000, 10000);
  }
  UpdateGains();
}

void CStaticSoundBuffer::UpdateGains() {
  const float gain = platform::GainOfAttenuation(attenuation_);
  float left = gain, right = gain;
  if (is3D_) {
    const float d = std::sqrt(placedX_ * placedX_ + placedY_ * placedY_ + placedZ_ * placedZ_);
    const float level = d <= 1.0f ? 1.0f : 1.0f / d;
    const float side = d > 1e-6f ? placedX_ / d : 0.0f;
    left *= level * std::min(1.0f, std::sqrt(1.0f - side));
    right *= level * std::min(1.0f, std::sqrt(1.0f + side));
  } else if (pan_ > 0) {
    left *= platform::GainOfAttenuation(-pan_);
  } else if (pan_ < 0) {
    right *= platform::GainOfAttenuation(pan_);
  }
  voice_->SetGains(left, right);
}

void CStaticSoundBuffer::Release() {
  Stop(0);
  voice_.reset();
  loaded_ = 0;
}
