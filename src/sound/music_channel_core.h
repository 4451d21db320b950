// The logic of one music channel, as its decoder thread runs it: refilling
// the half of the two-second streaming buffer that is not playing from the
// play list and its loop count, the fade-in and fade-out in ticks of 100 ms,
// and the commands. It owns no thread and takes its buffer, its clock and its
// file opener as interfaces, so that it runs alike on the channel's thread
// and in a test that plays the thread's part step by step.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sound/ogg_decoder.h"

class CPlayList;
class IMusicFile;
class IMusicFiles;
namespace host {
class Clock;
}

// What the channel logic needs of its streaming buffer (44100 Hz stereo
// 16-bit, two halves of kMusicHalfBytes).
class IMusicBuffer {
 public:
  virtual ~IMusicBuffer() = default;
  virtual void Write(size_t offset, const uint8_t* bytes, size_t count) = 0;
  virtual void SetPosition(size_t offset) = 0;
  virtual void Play() = 0;  // looping
  virtual void Stop() = 0;
  virtual void SetVolume(int32_t hundredthsOfDb) = 0;
};

constexpr size_t kMusicHalfBytes = 176400;

class CMusicChannelCore {
 public:
  CMusicChannelCore(IMusicBuffer* buffer, host::Clock* clock, IMusicFiles* files, CPlayList* list);
  ~CMusicChannelCore();
  CMusicChannelCore(const CMusicChannelCore&) = delete;
  CMusicChannelCore& operator=(const CMusicChannelCore&) = delete;

  // The thread's start: the tick clock begins now.
  void Start();
  // The play cursor reached offset 0 (event 0: refill half 1) or the middle
  // (event 1: refill half 0).
  void OnNotification(int event);
  void OnTimeout() { FadeTick(); }

  // The commands, with their arguments.
  void Play(int32_t loops, int32_t fadeIn, int32_t fadeInTicks);
  void StopNow();
  void FadeOut(int32_t requestedTicks);
  void SetVolume(int32_t volume);
  void Pause();
  void Resume();
  void SetStartVolume(int32_t volume) {
    startVolume_ = volume;
    startVolumeSet_ = true;
  }
  void Exit();

  int32_t IsPlaying() const { return playing_; }
  int32_t GetNotificationCount() const { return count_; }
  int32_t GetVolume() const { return volume_; }
  bool IsFadingIn() const { return fadeIn_.active; }
  bool IsFadingOut() const { return fadeOut_.active; }
  int32_t GetFadeOutElapsed() const { return fadeOut_.elapsed; }

  // Volume in hundredths of a decibel: plain, and the fade forms.
  static int32_t PlainVolume(int32_t v) { return v * 100 - 10000; }
  static int32_t FadeInVolume(int32_t v, int32_t length, int32_t elapsed, bool fading);
  static int32_t FadeOutVolume(int32_t v, int32_t length, int32_t elapsed);

 private:
  struct Fade {
    bool active = false;
    int32_t length = 0, elapsed = 0;
  };
  // Refills one half; the bytes of music it holds (0: the list has ended).
  int32_t FillHalf(int half);
  // Opens the file of a list name (none when it cannot be opened).
  void OpenFile(const char* name);
  void CloseFile();
  void FadeTick();
  void ApplyVolume();

  IMusicBuffer* buffer_;
  host::Clock* clock_;
  IMusicFiles* files_;
  CPlayList* list_;
  COggDecoder decoder_;
  // The names of pieces the decoder refused.
  std::set<std::string> refused_;
  std::unique_ptr<IMusicFile> file_;
  // The list is being followed (a file may be open); false once it has ended.
  bool listActive_ = false;
  bool passHadData_ = false;
  int32_t silentNames_ = 0;
  static constexpr int32_t kMaxSilentNames = 64;
  bool end_ = false;
  std::vector<uint8_t> staging_;
  size_t fill_ = 0;
  int32_t loops_ = 0, loopsRemaining_ = 0;
  int32_t volume_ = 100, startVolume_ = 100;
  bool startVolumeSet_ = false;
  Fade fadeIn_{false, 20, 0}, fadeOut_{false, 30, 0};
  uint32_t lastTick_ = 0;
  int32_t remainder_ = 0;
  int32_t playing_ = 0, count_ = 0;
};
