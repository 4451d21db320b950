/*
 * Sets up one looping voice filled with silence, with notices at its first byte and its middle,
 * and passes each notice to the owner, the stop notice renumbered from -1 to 2.
 */
#include "platform/stream_sound_buffer.h"

#include <algorithm>
#include <vector>

CStreamSoundBuffer::CStreamSoundBuffer(std::shared_ptr<platform::SoundMixer> device,
                                       std::function<void(int)> notify)
    : voice_(std::move(device)) {
  voice_.SetData(std::vector<uint8_t>(kBytes, 0), 2, 44100, 16);
  voice_.SetNotices({0, uint32_t(kBytes / 2)}, [notify = std::move(notify)](int index) {
    notify(index == platform::SoundVoice::kStopNotice ? 2 : index);
  });
}

void CStreamSoundBuffer::SetVolume(int32_t attenuation) {
  const float gain = platform::GainOfAttenuation(std::clamp(attenuation, -10000, 0));
  voice_.SetGains(gain, gain);
}
