// The sound device: one audio output (44100 Hz, 16-bit stereo) whose
// callback runs the software mixer that every static and streaming buffer
// sounds through. Without an output (no audio driver, or
// the dummy one) the device stays empty: every buffer's Create returns 0 and
// nothing sounds. The music's streaming buffers are voices of the same mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound_mixer.h"

namespace host {
class Window;
}

class CDirectSoundDevice {
 public:
  explicit CDirectSoundDevice(host::Window* window);
  ~CDirectSoundDevice();
  CDirectSoundDevice(const CDirectSoundDevice&) = delete;
  CDirectSoundDevice& operator=(const CDirectSoundDevice&) = delete;

  void SetFormat(int32_t channels, int32_t samplesPerSecond, int32_t bitsPerSample);
  void Set3D(int32_t flag) { use3D_ = flag; }
  // Opens the output once. The stored format is that of the primary buffer
  // only; the output is always 44100 Hz stereo, which the mixer converts to.
  void Create(int32_t applyFormat);
  // The mixer that buffers are made on; null until Create succeeds.
  std::shared_ptr<platform::SoundMixer> GetDirectSound() const { return mixer_; }
  // Keeps volume x 100 - 10000 once the device exists. Nothing applies it.
  void SetMasterVolume(int32_t volume);
  // Ends the output when nothing more is to be heard: waits until what was
  // mixed last has been played (two periods of the output), then closes it.
  // The mixer stays, silent, for the buffers still made on it.
  void CloseOutput();
  void Release();

  int32_t GetMasterAttenuation() const { return masterAttenuation_; }
  int32_t Is3D() const { return use3D_; }

  // Test seam at the audio-device edge: while set, Create makes the mixer
  // without opening an output, and the test pulls periods from it (Mix).
  static void SetManualOutputForTesting(bool manual);

 private:
  void EndOutput();

  host::Window* window_;
  std::shared_ptr<platform::SoundMixer> mixer_;
  uint32_t output_ = 0;  // the SDL audio device, 0 when none
  uint32_t periodMs_ = 0;  // the length of one period of the output
  bool audioInit_ = false;
  int32_t masterAttenuation_ = 0;
  int32_t channels_ = 1, samplesPerSecond_ = 22050, bitsPerSample_ = 16;
  int32_t use3D_ = 1;
};
