// The software mixer behind the sound device. Every buffer that can sound,
// whole-file static buffers and the music's streaming buffers alike, is a
// SoundVoice registered with the mixer; the device's audio callback asks the
// mixer for each period, which sums the playing voices into a 32-bit
// accumulator and clamps to signed 16-bit stereo at 44100 Hz.
//
// Threads: the callback runs on the audio thread; voices are changed from
// the main thread and the music's decoder threads. One mutex guards the voice
// list and every voice's state; nobody holds it for longer than a copy, and
// the callback never waits on anything else while it holds it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

class SoundMixer;

// One source of sound: PCM bytes in their own format (8-bit unsigned or
// 16-bit signed, mono or stereo, any rate), a play position, gains, and the
// byte offsets at which the play cursor raises a notification.
class SoundVoice {
 public:
  // The hook receives the index of a notification offset, or kStopNotice
  // when the voice is stopped. It runs with the mixer locked, on the audio
  // thread or on the thread that calls Play or Stop, so it must neither block
  // nor call the mixer.
  static constexpr int kStopNotice = -1;
  using NoticeHook = std::function<void(int index)>;

  // The voice keeps the mixer alive (it may outlive the device).
  explicit SoundVoice(std::shared_ptr<SoundMixer> mixer);
  ~SoundVoice();
  SoundVoice(const SoundVoice&) = delete;
  SoundVoice& operator=(const SoundVoice&) = delete;

  // Replaces the data (stopped, position 0). False for a format the mixer
  // cannot play (channels 1-2, bits 8 or 16, rate 1000-192000) or no bytes.
  bool SetData(std::vector<uint8_t> bytes, int channels, int rate, int bits);
  // Copies bytes into the data at offset (cut at its end).
  void Write(size_t offset, const uint8_t* bytes, size_t count);
  size_t Size() const;

  // Plays from the current position; a position that sits on a notification
  // offset raises it at once (as a cursor starting there reaches it).
  bool Play(bool loop);
  // Stops and keeps the position (the next Play resumes there).
  void Stop();
  bool IsPlaying() const;
  void SetPosition(size_t byteOffset);
  size_t GetPosition() const;

  // Linear gains of the left and right output channels.
  void SetGains(float left, float right);
  void SetNotices(std::vector<uint32_t> offsets, NoticeHook hook);

 private:
  friend class SoundMixer;
  // Adds this voice to the accumulator for frames output frames (lock held).
  void MixInto(int32_t* accumulator, int frames);
  // Raises every notification offset in (from, to], or past from and up to
  // to when the cursor wrapped (lock held).
  void RaiseCrossed(size_t from, size_t to, bool wrapped) const;
  size_t FrameCount() const { return blockAlign_ ? data_.size() / blockAlign_ : 0; }

  std::shared_ptr<SoundMixer> mixer_;
  std::vector<uint8_t> data_;
  int channels_ = 0, bits_ = 0, blockAlign_ = 0;
  uint64_t step_ = 0;      // source frames per output frame, 32.32 fixed point
  uint64_t position_ = 0;  // source frame, 32.32 fixed point
  bool playing_ = false, looping_ = false;
  float gainLeft_ = 1.0f, gainRight_ = 1.0f;
  std::vector<uint32_t> notices_;
  NoticeHook hook_;
};

class SoundMixer {
 public:
  SoundMixer() = default;
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // One period of output: frames x 2 interleaved samples.
  void Mix(int16_t* out, int frames);

 private:
  friend class SoundVoice;
  void Attach(SoundVoice* voice);
  void Detach(SoundVoice* voice);

  mutable std::mutex mutex_;
  std::vector<SoundVoice*> voices_;
  std::vector<int32_t> accumulator_;
};

// The wave-output line of the process: a level per channel, 0-0xFFFF
// (0xFFFF at start), applied to the whole output of every mixer. This is the
// line the game's mixer sets; the desktop's own volume is never touched.
void SetWaveOutputLevels(uint16_t left, uint16_t right);
std::array<uint16_t, 2> GetWaveOutputLevels();

// Gain of an attenuation in hundredths of a decibel (0 at -10000 or below).
float GainOfAttenuation(int32_t hundredthsOfDb);

}  // namespace platform
