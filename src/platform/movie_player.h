// The movie player: plays a movie file of the game folder over the game's
// picture, its sound through the sound mixer at the movie volume. Any
// container and codec the decoding libraries know will do. The decoding runs
// on a thread the player makes once, which also stops and frees a movie that
// is let go (the main thread never waits for it); the player posts its notification
// message to the window when a picture comes due and when the movie has
// ended (its end, or a read or decode error), and the window procedure
// answers it with HandleEvents, which shows the picture and notes the end,
// on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDirectDrawDisplay;

namespace host {
class Window;
}

namespace platform {
class SoundMixer;
namespace movie {
class Decoder;
class DecoderThread;
}
}  // namespace platform

class CMoviePlayer {
 public:
  // The longest path the player takes; a longer one is refused.
  static constexpr size_t kMaxPathBytes = 255;
  // The media time unit of start positions: 100 ns.
  static constexpr int64_t kUnitsPerMs = 10000;

  // The use-mixing-renderer flag is kept as the settings give it; there is
  // one way of showing pictures here, so it changes nothing.
  CMoviePlayer(host::Window* window, uint32_t notificationMessage, int32_t useVmr9);
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // Opens the movie libraries on a thread of their own beside the rest of
  // the start (platform/movie_input.h), once: the program asks first thing,
  // and a player made without it (a game run by a test) asks as it is made.
  // A movie or check that comes before they are open waits for them.
  static void StartLoadingLibraries();
  // Waits until that loading has ended: the program must not end before.
  static void FinishLoadingLibraries();
  // Whether that loading runs: asked, and not yet ended.
  bool LibrariesLoading() const;

  // Where pictures and sound go: the display the game holds at the moment
  // (asked at each picture, as a screen-mode switch replaces it) and the
  // mixer (null: the movie plays without sound).
  void SetOutputs(std::function<CDirectDrawDisplay*()> display, std::shared_ptr<platform::SoundMixer> mixer);

  // Plays a game path (backslashes) from start (100-ns units; 0 from the
  // beginning): 1 when the movie runs, 0 when it cannot be played (no
  // window, a refused path, a file that is no container the decoding
  // libraries know, no thread). A damaged header or nothing decodable in
  // the file is found out on the decoding thread: that movie ends at once,
  // as at its end.
  int Play(const char* path, int64_t start = 0);
  // Ends the movie, also one that has ended by itself: 1; 0 when nothing
  // was playing. Its sound and picture stop at once; its decoding stops
  // within a packet's decoding on its thread, which then frees it.
  int Stop();
  // Answers the notification message: shows the picture that is due, and at
  // the end sets the finished flag and lets the movie go. 1 when there is no
  // movie, else 0.
  int HandleEvents();
  // Shows the last picture again (the window is painted): 1.
  int RepaintVideo(host::Window* window);
  int DisplayModeChanged() { return 1; }
  // Around a screen-mode switch: Suspend keeps the path and the position and
  // stops; Resume plays the path on from there. A movie that had ended or
  // was not playing is not started again. Both 1.
  int Suspend();
  int Resume();
  // Whether a game path can be played: 0 no, 1 its picture cannot be
  // decoded, 2 its sound cannot, 4 all of it can. A playing movie goes on.
  int ProbeFile(const char* path);
  // 0-100, used by the next Play (90 at first).
  void SetVolume(int32_t volume);

  int IsPlaying() const { return playing_; }
  int IsFinished() const { return finished_; }
  int32_t GetVolume() const { return volume_; }
  int32_t GetUseVmr9() const { return useVmr9_; }
  // The position kept by Suspend (-1: none).
  int64_t GetSavedPosition() const { return savedPosition_; }
  // The presentation position of the running movie (100-ns units; -1: none).
  int64_t GetCurrentPosition() const;

 private:
  void Teardown();
  // On the decoding thread, behind what it runs.
  void TrimHeapLater();
  void ShowDueFrame();
  CDirectDrawDisplay* Display() const { return display_ ? display_() : nullptr; }

  host::Window* window_;
  uint32_t message_;
  int32_t useVmr9_;
  std::function<CDirectDrawDisplay*()> display_;
  std::shared_ptr<platform::SoundMixer> mixer_;
  // Made with the player; outlives every decoder that runs on it.
  std::unique_ptr<platform::movie::DecoderThread> thread_;
  std::unique_ptr<platform::movie::Decoder> decoder_;
  int32_t playing_ = 0, finished_ = 0;
  int32_t volume_ = 90;
  int64_t savedPosition_ = -1;
  bool resumable_ = false;
  std::string path_;
};
