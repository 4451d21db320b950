// The music channel's thread and its commands.
#include "sound/music_channel.h"

#include <chrono>

#include "platform/stream_sound_buffer.h"

class CMusicChannel::PlatformBuffer : public IMusicBuffer {
 public:
  PlatformBuffer(std::shared_ptr<platform::SoundMixer> device, CMusicChannel* channel)
      : buffer_(std::move(device), [channel](int event) { channel->Notify(event); }) {}
  void Write(size_t offset, const uint8_t* bytes, size_t count) override { buffer_.Write(offset, bytes, count); }
  void SetPosition(size_t offset) override { buffer_.SetPosition(offset); }
  void Play() override { buffer_.Play(); }
  void Stop() override { buffer_.Stop(); }
  void SetVolume(int32_t attenuation) override { buffer_.SetVolume(attenuation); }

 private:
  CStreamSoundBuffer buffer_;
};

CMusicChannel::CMusicChannel(std::shared_ptr<platform::SoundMixer> device, Timing timing) : timing_(timing) {
  if (!device) return;
  ownBuffer_ = std::make_unique<PlatformBuffer>(std::move(device), this);
  core_ = std::make_unique<CMusicChannelCore>(ownBuffer_.get(), &host::SystemClock(), &ownFiles_, &list_);
  StartThread();
}

CMusicChannel::CMusicChannel(IMusicBuffer* buffer, host::Clock* clock, IMusicFiles* files, Timing timing)
    : timing_(timing) {
  core_ = std::make_unique<CMusicChannelCore>(buffer, clock, files, &list_);
  StartThread();
}

void CMusicChannel::StartThread() {
  thread_ = std::thread([this] { Run(); });
}

CMusicChannel::~CMusicChannel() {
  if (thread_.joinable()) {
    events_.Set(kExit);
    thread_.join();
  }
  // The buffer goes after the core that writes it.
  core_.reset();
  ownBuffer_.reset();
}

bool CMusicChannel::Send(int event, Answers* answers) {
  if (!thread_.joinable()) return false;
  std::unique_lock lock(mutex_);
  const uint64_t sequence = ++sent_[size_t(event)];
  lock.unlock();
  events_.Set(event);
  lock.lock();
  const bool done = answered_.wait_for(lock, std::chrono::milliseconds(timing_.answerMs),
                                       [&] { return done_[size_t(event)] >= sequence; });
  if (done && answers) *answers = answers_;
  return done;
}

void CMusicChannel::Run() {
  core_->Start();
  for (;;) {
    const int event = events_.WaitAny(timing_.tickMs);
    if (event < 0) {
      core_->OnTimeout();
      continue;
    }
    if (event == kNotifyStart || event == kNotifyMiddle) {
      core_->OnNotification(event);
      continue;
    }
    if (event == kNotifyStop || event == kUnused) continue;
    uint64_t sequence;
    Arguments arguments;
    {
      std::lock_guard lock(mutex_);
      sequence = sent_[size_t(event)];
      arguments = arguments_;
      if (event == kPlay) arguments_.startVolumeSet = false;
    }
    switch (event) {
      case kPlay:
        if (arguments.startVolumeSet) core_->SetStartVolume(arguments.startVolume);
        core_->Play(arguments.loops, arguments.fadeIn, arguments.fadeInTicks);
        break;
      case kStop: core_->StopNow(); break;
      case kExit: core_->Exit(); break;
      case kPause: core_->Pause(); break;
      case kResume: core_->Resume(); break;
      case kVolume: core_->SetVolume(arguments.newVolume); break;
      case kFadeOut: core_->FadeOut(arguments.requestedTicks); break;
      default: break;  // the queries only answer
    }
    {
      std::lock_guard lock(mutex_);
      answers_.playing = core_->IsPlaying();
      answers_.count = core_->GetNotificationCount();
      done_[size_t(event)] = sequence;
    }
    answered_.notify_all();
    if (event == kExit) return;
  }
}

int CMusicChannel::Play(const char* name, int32_t loops, int32_t fadeIn, int32_t fadeInTicks) {
  if (!thread_.joinable()) return 0;
  if (!Send(kStop)) return 0;
  // The thread has stopped reading the list: it may be loaded anew.
  if (!list_.Load(name)) return 0;
  {
    std::lock_guard lock(mutex_);
    arguments_.loops = loops;
    arguments_.fadeIn = fadeIn;
    arguments_.fadeInTicks = fadeIn ? fadeInTicks : 0;
  }
  return Send(kPlay) ? 1 : 0;
}

int CMusicChannel::Stop(int32_t fade, int32_t ticks) {
  if (!thread_.joinable()) return 0;
  if (!fade) return Send(kStop) ? 1 : 0;
  if (ticks > 0) {
    std::lock_guard lock(mutex_);
    arguments_.requestedTicks = ticks;
  }
  return Send(kFadeOut) ? 1 : 0;
}

int CMusicChannel::IsPlaying() {
  Answers answers;
  return Send(kIsPlaying, &answers) ? answers.playing : 0;
}

int32_t CMusicChannel::GetNotificationCount() {
  Answers answers;
  return Send(kPosition, &answers) ? answers.count : -1;
}

int CMusicChannel::SetVolume(int32_t volume) {
  {
    std::lock_guard lock(mutex_);
    arguments_.newVolume = volume;
  }
  return Send(kVolume) ? 1 : 0;
}

int CMusicChannel::Pause() { return Send(kPause) ? 1 : 0; }

int CMusicChannel::Resume() { return Send(kResume) ? 1 : 0; }

void CMusicChannel::SetStartVolume(int32_t volume) {
  std::lock_guard lock(mutex_);
  arguments_.startVolume = volume;
  arguments_.startVolumeSet = true;
}
