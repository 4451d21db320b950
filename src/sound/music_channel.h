// One music channel: a streaming buffer and the decoder thread that runs the
// channel logic for it. The main thread sends a command by writing its
// arguments, marking the command's event and waiting for its answer; each
// command carries a sequence number, so that an answer that comes too late
// for one command is never taken for the next, and a command not answered
// in time returns 0. Notifications of the buffer are served before commands.
// The destructor always ends and joins the thread.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "host/clock.h"
#include "host/event_set.h"
#include "sound/music_channel_core.h"
#include "sound/music_file.h"
#include "sound/play_list.h"

class CStreamSoundBuffer;
namespace platform {
class SoundMixer;
}

// How long a command waits for its answer and the thread between fade ticks.
struct MusicChannelTiming {
  int answerMs = 10000;
  int tickMs = 100;
};

class CMusicChannel {
 public:
  using Timing = MusicChannelTiming;
  // Events of the thread, lowest served first.
  enum Event {
    kNotifyStart = 0, kNotifyMiddle, kNotifyStop, kPlay, kStop, kExit, kUnused, kPosition, kPause,
    kResume, kIsPlaying, kVolume, kFadeOut, kEventCount
  };

  // On the game's sound device; without one the channel has no thread and
  // every command returns 0.
  explicit CMusicChannel(std::shared_ptr<platform::SoundMixer> device, Timing timing = {});
  // Over a buffer, a clock and files of the caller's (not owned).
  CMusicChannel(IMusicBuffer* buffer, host::Clock* clock, IMusicFiles* files, Timing timing);
  ~CMusicChannel();
  CMusicChannel(const CMusicChannel&) = delete;
  CMusicChannel& operator=(const CMusicChannel&) = delete;

  // Stops at once, loads the list of name and starts it: 1, or 0 when the
  // list does not exist or the thread did not answer.
  int Play(const char* name, int32_t loops, int32_t fadeIn, int32_t fadeInTicks);
  // With fade, fades out over ticks (the last asked when ticks is 0 or less).
  int Stop(int32_t fade, int32_t ticks);
  int IsPlaying();
  int SetVolume(int32_t volume);
  int Pause();
  int Resume();
  // The count of buffer notifications since the last Play; -1 without an answer.
  int32_t GetNotificationCount();
  // The volume the next Play starts with.
  void SetStartVolume(int32_t volume);

  // The buffer's notifications (0 start, 1 middle, 2 stop).
  void Notify(int event) { events_.Set(event); }
  bool HasThread() const { return thread_.joinable(); }

 private:
  struct Arguments {
    int32_t loops = 0, fadeIn = 0, fadeInTicks = 0;
    int32_t newVolume = 100, requestedTicks = 30;
    int32_t startVolume = 100;
    bool startVolumeSet = false;
  };
  struct Answers {
    int32_t playing = 0, count = 0;
  };
  class PlatformBuffer;
  void StartThread();
  // Sends one command: true when the thread answered it in time.
  bool Send(int event, Answers* answers = nullptr);
  void Run();

  Timing timing_;
  std::unique_ptr<PlatformBuffer> ownBuffer_;
  CGameMusicFiles ownFiles_;
  CPlayList list_;
  std::unique_ptr<CMusicChannelCore> core_;
  host::EventSet events_;
  std::mutex mutex_;
  std::condition_variable answered_;
  Arguments arguments_;
  Answers answers_;
  std::array<uint64_t, kEventCount> sent_{}, done_{};
  std::thread thread_;
};
