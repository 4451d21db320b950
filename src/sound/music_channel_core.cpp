// The music channel's refill, fades and commands.
#include "sound/music_channel_core.h"

#include <algorithm>
#include <cstring>

#include "host/clock.h"
#include "host/debug_log.h"
#include "sound/music_file.h"
#include "sound/play_list.h"

CMusicChannelCore::CMusicChannelCore(IMusicBuffer* buffer, host::Clock* clock, IMusicFiles* files, CPlayList* list)
    : buffer_(buffer), clock_(clock), files_(files), list_(list), staging_(2 * kMusicHalfBytes, 0) {}

CMusicChannelCore::~CMusicChannelCore() { CloseFile(); }

void CMusicChannelCore::Start() {
  lastTick_ = clock_->NowMs();
  remainder_ = 0;
}

int32_t CMusicChannelCore::FadeInVolume(int32_t v, int32_t length, int32_t elapsed, bool fading) {
  const int64_t l = length == 0 ? 1 : length;
  const int64_t e = length == 0 ? 1 : elapsed;
  const int64_t k = fading ? std::min(e, l) : l;
  return int32_t(k * v * 100 / l - 10000);
}

int32_t CMusicChannelCore::FadeOutVolume(int32_t v, int32_t length, int32_t elapsed) {
  const int64_t l = length == 0 ? 1 : length;
  const int64_t e = length == 0 ? 1 : elapsed;
  return int32_t((l - std::min(l, e)) * v * 100 / l - 10000);
}

void CMusicChannelCore::ApplyVolume() {
  if (fadeOut_.active)
    buffer_->SetVolume(FadeOutVolume(volume_, fadeOut_.length, fadeOut_.elapsed));
  else if (fadeIn_.active)
    buffer_->SetVolume(FadeInVolume(volume_, fadeIn_.length, fadeIn_.elapsed, true));
  else
    buffer_->SetVolume(PlainVolume(volume_));
}

void CMusicChannelCore::OpenFile(const char* name) {
  CloseFile();
  // A piece that cannot be played is said so once and then passed over
  // unopened, however often the list comes back to it.
  if (refused_.count(name)) return;
  file_ = files_->Open(name);
  if (file_ && !decoder_.Open(file_.get())) {
    host::DebugLog("music \"%s\" cannot be played: %s", name, decoder_.Refusal());
    refused_.insert(name);
    file_.reset();
  }
}

void CMusicChannelCore::CloseFile() {
  decoder_.Close();
  file_.reset();
}

int32_t CMusicChannelCore::FillHalf(int half) {
  uint8_t* staging = staging_.data();
  if (!listActive_) {
    // The list has ended: the half becomes silence, never an old piece.
    std::memset(staging, 0, kMusicHalfBytes);
    buffer_->Write(size_t(half) * kMusicHalfBytes, staging, kMusicHalfBytes);
    return 0;
  }
  while (fill_ < kMusicHalfBytes) {
    const int32_t n = file_ ? decoder_.Decode() : 0;
    if (n > 0) {
      std::memcpy(staging + fill_, decoder_.GetOutput(), size_t(n));
      fill_ += size_t(n);
      passHadData_ = true;
      silentNames_ = 0;
      continue;
    }
    CloseFile();
    // Names that give no music one after another (a list of broken files
    // in a group that repeats for ever) end the list as well.
    if (++silentNames_ > kMaxSilentNames) {
      listActive_ = false;
      break;
    }
    const char* name = list_->NextName();
    if (!name) {
      if (loopsRemaining_ != 0 && loopsRemaining_-- == 1) {
        listActive_ = false;  // the last pass is done
        break;
      }
      // A whole pass over the list that gave no music ends it.
      if (!passHadData_) {
        listActive_ = false;
        break;
      }
      passHadData_ = false;
      list_->Rewind();
      name = list_->NextName();
      if (!name) {
        listActive_ = false;
        break;
      }
    }
    OpenFile(name);
  }
  const int32_t result = int32_t(std::min(fill_, kMusicHalfBytes));
  if (fill_ < kMusicHalfBytes) std::memset(staging + fill_, 0, kMusicHalfBytes - fill_);
  buffer_->Write(size_t(half) * kMusicHalfBytes, staging, kMusicHalfBytes);
  if (fill_ > kMusicHalfBytes) {
    std::memmove(staging, staging + kMusicHalfBytes, fill_ - kMusicHalfBytes);
    fill_ -= kMusicHalfBytes;
  } else {
    fill_ = 0;
  }
  return result;
}

void CMusicChannelCore::OnNotification(int event) {
  ++count_;
  const int half = event == 0 ? 1 : 0;
  if (end_) {
    buffer_->Stop();
    playing_ = 0;
  } else if (FillHalf(half) == 0) {
    end_ = true;
  }
  FadeTick();
}

void CMusicChannelCore::Play(int32_t loops, int32_t fadeIn, int32_t fadeInTicks) {
  count_ = 0;
  loops_ = loops;
  // Set before the first refill, which may already reach the list's end.
  loopsRemaining_ = std::max(loops, 0);
  const char* name = list_->NextName();
  if (!name) {
    list_->Rewind();
    name = list_->NextName();
  }
  CloseFile();
  listActive_ = name != nullptr;
  passHadData_ = false;
  silentNames_ = 0;
  if (name) OpenFile(name);
  end_ = false;
  fill_ = 0;
  if (FillHalf(0) == 0) end_ = true;
  buffer_->SetPosition(0);
  fadeIn_ = {fadeIn != 0, fadeInTicks, 0};
  fadeOut_.active = false;
  fadeOut_.elapsed = 0;
  if (startVolumeSet_) {
    startVolumeSet_ = false;
    volume_ = startVolume_;
  }
  ApplyVolume();
  buffer_->Play();
  playing_ = 1;
}

void CMusicChannelCore::StopNow() {
  buffer_->Stop();
  CloseFile();
  listActive_ = false;
  playing_ = 0;
  fadeIn_.active = false;
}

void CMusicChannelCore::FadeOut(int32_t requestedTicks) {
  fadeOut_.length = requestedTicks;
  if (fadeIn_.active) {
    const int32_t l = fadeIn_.length;
    const int32_t r = std::clamp(l - fadeIn_.elapsed, 0, std::max(l, 0));
    fadeOut_.elapsed = l == 0 ? r : int32_t(int64_t(fadeOut_.length) * r / l);
  } else if (!fadeOut_.active) {
    fadeOut_.elapsed = 0;
  }
  fadeOut_.active = true;
  fadeIn_.active = false;
}

void CMusicChannelCore::SetVolume(int32_t volume) {
  volume_ = volume;
  ApplyVolume();
}

void CMusicChannelCore::Pause() {
  buffer_->Stop();
  playing_ = 0;
}

void CMusicChannelCore::Resume() {
  buffer_->Play();
  playing_ = 1;
}

void CMusicChannelCore::Exit() { buffer_->Stop(); }

void CMusicChannelCore::FadeTick() {
  const uint32_t now = clock_->NowMs();
  const int64_t a = int64_t(now - lastTick_) + remainder_;
  lastTick_ = now;
  remainder_ = int32_t(a % 100);
  const int32_t ticks = int32_t(std::min<int64_t>(a / 100, 1 << 24));
  if (ticks == 0) return;
  if (fadeIn_.active) {
    if (fadeIn_.elapsed > fadeIn_.length) return;
    fadeIn_.elapsed = std::min(fadeIn_.elapsed + ticks, fadeIn_.length);
    if (fadeIn_.elapsed >= fadeIn_.length) fadeIn_.active = false;
    if (playing_) ApplyVolume();
  } else if (fadeOut_.active) {
    fadeOut_.elapsed = int32_t(std::min<int64_t>(int64_t(fadeOut_.elapsed) + ticks, 1 << 30));
    if (fadeOut_.elapsed < fadeOut_.length) {
      ApplyVolume();
      return;
    }
    if (playing_) {
      buffer_->Stop();
      CloseFile();
      listActive_ = false;
    }
    playing_ = 0;
    fadeIn_.active = fadeOut_.active = false;
  }
}
