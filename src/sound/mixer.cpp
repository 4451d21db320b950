// The wave-output line over the platform's output level.
#include "sound/mixer.h"

#include <algorithm>

#include "platform/sound_mixer.h"

CMixer::CMixer() {
  for (int kind = 0; kind < 3; ++kind) startVolumes_[size_t(kind)] = GetVolume(Kind(kind));
}

CMixer::~CMixer() { RestoreVolumes(); }

int32_t CMixer::GetVolume(Kind kind) const {
  if (!found_[kind]) return 0;
  const auto levels = platform::GetWaveOutputLevels();
  const int64_t average = (int64_t(levels[0]) + levels[1]) / 2;
  return int32_t(average * 100 / 0xFFFF);
}

void CMixer::SetVolume(Kind kind, int32_t percent) {
  if (!found_[kind]) return;
  const uint16_t value = uint16_t(int64_t(std::clamp(percent, 0, 100)) * 0xFFFF / 100);
  platform::SetWaveOutputLevels(value, value);
}

void CMixer::RestoreVolumes() {
  for (int kind = 0; kind < 3; ++kind) SetVolume(Kind(kind), startVolumes_[size_t(kind)]);
}
