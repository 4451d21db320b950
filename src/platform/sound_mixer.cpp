// The mixer: voices summed with linear interpolation between source frames.
#include "platform/sound_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// One source frame in 32.32 fixed point: the upper half of a position is the frame number, the
// lower half the fraction.
constexpr uint64_t kOne = uint64_t(1) << 32;

// Atomic because Mix reads the levels under its own mixer's mutex, which the functions that set
// them do not take.
std::atomic<uint16_t> g_levels[2] = {0xFFFF, 0xFFFF};

// One source frame as left and right values on the 16-bit scale.
inline void ReadFrame(const uint8_t* p, int channels, int bits, float* left, float* right) {
  // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512. A mono frame
  // gives its one sample to both sides.
  if (bits == 8) {
    *left = float((int(p[0]) - 128) * 256);
    *right = channels == 2 ? float((int(p[1]) - 128) * 256) : *left;
    return;
  }
  *left = float(int16_t(uint16_t(p[0] | p[1] << 8)));
  *right = channels == 2 ? float(int16_t(uint16_t(p[2] | p[3] << 8))) : *left;
}

}  // namespace

float GainOfAttenuation(int32_t hundredthsOfDb) {
  if (hundredthsOfDb <= -10000) return 0.0f;
  if (hundredthsOfDb >= 0) return 1.0f;
  // Amplitude falls tenfold per 20 dB, hence the 2000: -600 gives 10^-0.3, about 0.5.
  return float(std::pow(10.0, double(hundredthsOfDb) / 2000.0));
}

// The mixer holds only a raw pointer, so the destructor must detach the voice; Detach waits for
// the mutex and thus for a Mix in progress.
SoundVoice::SoundVoice(std::shared_ptr<SoundMixer> mixer) : mixer_(std::move(mixer)) { mixer_->Attach(this); }

SoundVoice::~SoundVoice() { mixer_->Detach(this); }

bool SoundVoice::SetData(std::vector<uint8_t> bytes, int channels, int rate, int bits) {
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
    return false;
  const int align = channels * bits / 8;
  if (bytes.size() < size_t(align)) return false;
  std::vector<uint8_t> old;
  {
    std::lock_guard lock(mixer_->mutex_);
    old.swap(data_);
    data_.swap(bytes);
    channels_ = channels;
    bits_ = bits;
    blockAlign_ = align;
    // A rate of 22050 gives a step of half a frame, 0x80000000. The widest rate shifted by 32
    // still fits easily in 64 bits.
    step_ = (uint64_t(rate) << 32) / kMixRate;
    position_ = 0;
    playing_ = false;
    looping_ = false;
  }
  return true;  // the old bytes are freed here, outside the lock
}

void SoundVoice::Write(size_t offset, const uint8_t* bytes, size_t count) {
  std::lock_guard lock(mixer_->mutex_);
  if (offset >= data_.size()) return;
  // The offset is already known to be below the size, so the subtraction cannot wrap; adding
  // offset and count could.
  std::memcpy(data_.data() + offset, bytes, std::min(count, data_.size() - offset));
}

size_t SoundVoice::Size() const {
  std::lock_guard lock(mixer_->mutex_);
  return data_.size();
}

bool SoundVoice::Play(bool loop) {
  std::lock_guard lock(mixer_->mutex_);
  if (FrameCount() == 0) return false;
  looping_ = loop;
  // On a voice that already plays only the loop flag changes, and no notification is raised again.
  if (playing_) return true;
  playing_ = true;
  const size_t at = size_t(position_ >> 32) * size_t(blockAlign_);
  for (size_t i = 0; i < notices_.size(); ++i)
    if (notices_[i] == at && hook_) hook_(int(i));
  return true;
}

void SoundVoice::Stop() {
  std::lock_guard lock(mixer_->mutex_);
  if (!playing_) return;
  playing_ = false;
  if (hook_) hook_(kStopNotice);
}

bool SoundVoice::IsPlaying() const {
  std::lock_guard lock(mixer_->mutex_);
  return playing_;
}

void SoundVoice::SetPosition(size_t byteOffset) {
  std::lock_guard lock(mixer_->mutex_);
  // The frame size is 0 until SetData has succeeded, and the division below needs it.
  if (!blockAlign_) return;
  const size_t frame = std::min(byteOffset / size_t(blockAlign_), FrameCount());
  position_ = uint64_t(frame) << 32;
}

size_t SoundVoice::GetPosition() const {
  std::lock_guard lock(mixer_->mutex_);
  return size_t(position_ >> 32) * size_t(blockAlign_);
}

void SoundVoice::SetGains(float left, float right) {
  std::lock_guard lock(mixer_->mutex_);
  gainLeft_ = left;
  gainRight_ = right;
}

void SoundVoice::SetNotices(std::vector<uint32_t> offsets, NoticeHook hook) {
  std::lock_guard lock(mixer_->mutex_);
  notices_.swap(offsets);
  hook_ = std::move(hook);
}

void SoundVoice::RaiseCrossed(size_t from, size_t to, bool wrapped) const {
  if (!hook_) return;
  for (size_t i = 0; i < notices_.size(); ++i) {
    const size_t o = notices_[i];
    // The start is excluded because Play or the previous period has already raised it. After a
    // wrap from 350000 to 1000, offset 0 is raised and 176400 is not.
    const bool crossed = wrapped ? (o > from || o <= to) : (o > from && o <= to);
    if (crossed) hook_(int(i));
  }
}

void SoundVoice::MixInto(int32_t* accumulator, int frames) {
  const size_t count = FrameCount();
  if (count == 0) {
    playing_ = false;
    return;
  }
  const size_t align = size_t(blockAlign_);
  const size_t from = size_t(position_ >> 32) * align;
  const uint64_t end = uint64_t(count) << 32;
  bool wrapped = false;
  for (int i = 0; i < frames; ++i) {
    const size_t s = size_t(position_ >> 32);
    // The last frame blends into frame 0 when looping, which avoids a jump at the seam; otherwise
    // it is held.
    const size_t next = s + 1 < count ? s + 1 : (looping_ ? 0 : s);
    float l0, r0, l1, r1;
    ReadFrame(data_.data() + s * align, channels_, bits_, &l0, &r0);
    ReadFrame(data_.data() + next * align, channels_, bits_, &l1, &r1);
    const float f = float(position_ & (kOne - 1)) * (1.0f / 4294967296.0f);
    accumulator[2 * i] += int32_t((l0 + (l1 - l0) * f) * gainLeft_);
    accumulator[2 * i + 1] += int32_t((r0 + (r1 - r0) * f) * gainRight_);
    position_ += step_;
    if (position_ >= end) {
      if (!looping_) {
        playing_ = false;
        // A sound that runs out rewinds, so the next Play starts over, whereas Stop keeps the
        // position.
        position_ = 0;
        if (hook_) hook_(kStopNotice);
        return;
      }
      // A remainder, not one subtraction, since a single step can pass a very short loop more than
      // once: at rate 192000 a step is over 4 frames.
      position_ %= end;
      wrapped = true;
    }
  }
  RaiseCrossed(from, size_t(position_ >> 32) * align, wrapped);
}

void SoundMixer::Attach(SoundVoice* voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void SoundMixer::Detach(SoundVoice* voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void SetWaveOutputLevels(uint16_t left, uint16_t right) {
  g_levels[0].store(left);
  g_levels[1].store(right);
}

std::array<uint16_t, 2> GetWaveOutputLevels() { return {g_levels[0].load(), g_levels[1].load()}; }

void SoundMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  accumulator_.assign(size_t(frames) * kMixChannels, 0);
  for (SoundVoice* voice : voices_)
    if (voice->playing_) voice->MixInto(accumulator_.data(), frames);
  const int64_t left = g_levels[0].load(), right = g_levels[1].load();
  for (size_t i = 0; i < accumulator_.size(); ++i) {
    // Two loud voices times 0xFFFF would overflow 32 bits. The level is applied before the clamp,
    // so a sum of 40000 at level 0x7FFF comes out as 19999, unclipped.
    const int64_t v = int64_t(accumulator_[i]) * (i & 1 ? right : left) / 0xFFFF;
    out[i] = int16_t(std::clamp<int64_t>(v, -32768, 32767));
  }
}

}  // namespace platform
