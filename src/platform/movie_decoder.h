// The movie's decoding thread. It takes a movie whose container is known,
// reads its header and streams and opens their decoders (the slow part of
// an opening, kept off the thread that starts the movie; a movie with
// nothing to decode ends there as its end does), then decodes the picture
// into a short queue of frames and the sound into a ring that plays as a
// voice of the sound mixer, and keeps time with the machine's steady clock
// from the moment enough is decoded to begin. A packet that does not decode
// is passed over; a read or decoder failure ends the file as its end does,
// and what is decoded still plays. It never touches the window: when the
// frame at the head of the queue comes due, and when the movie ends (its
// last picture and sound played out), it calls the notice function once,
// which posts the player's message; the main thread then takes the events
// and the due frame.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/direct_draw_display.h"
#include "platform/movie_input.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {
class SoundMixer;
class SoundVoice;
}  // namespace platform

namespace platform::movie {

struct FrameDeleter {
  void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// The planes of a decoded picture as the display takes them.
VideoPlanes PlanesOf(const AVFrame& frame);

// Turns decoded sound into the mixer's 44100 Hz stereo (movie_decoder.cpp).
class Resampler;

// A thread that runs one movie's decoding after another, and lets each go
// when it is done: made once, so that the frame that starts a movie makes no
// thread, and the frame that ends one waits neither for its decoding to stop
// nor for its decoders to be freed. It runs at the batch policy: a woken
// decoding does not take the processor from the game's frame at once, yet it
// has its full share of it.
class DecoderThread {
 public:
  DecoderThread();
  // Runs the jobs still handed over, then ends.
  ~DecoderThread();
  DecoderThread(const DecoderThread&) = delete;
  DecoderThread& operator=(const DecoderThread&) = delete;

  // Queues the job behind those handed over before; false when there is no
  // thread (it could not be made).
  bool Post(std::function<void()> job);
  // Returns once every job handed over so far has returned (never from a job).
  void Wait();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;  // guarded by mutex_, as are the counts
  uint64_t posted_ = 0, done_ = 0;
  bool quit_ = false;
  std::thread thread_;
};

class Decoder {
 public:
  struct Output {
    std::shared_ptr<SoundMixer> mixer;  // null: the sound is not decoded
    float gain = 1.0f;
    std::function<void()> notice;       // called from the decoding thread
  };
  // The input is identified (Input::Identify); its streams may be open
  // already, else they are opened on the thread. startMs: where to begin
  // (0 from the start); the container seeks to the key frame before it and
  // what comes before startMs is dropped.
  Decoder(std::unique_ptr<Input> input, int64_t startMs, Output output);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Starts the decoding on the thread, behind what it runs already (a
  // decoding handed over before must have been stopped); false when it has
  // no thread.
  bool Start(DecoderThread* thread);
  // Ends the decoding: the sound stops at once, the decoding between two
  // packets (a read gives up at once), and it is waited for.
  void Stop();
  // Ends the decoding as Stop does but without waiting for it: the decoder's
  // thread frees it once its decoding has returned (at once when it never ran).
  static void Discard(std::unique_ptr<Decoder> decoder);

  struct Events {
    bool frameDue = false;
    bool ended = false;
  };
  // Main thread: what happened since the last call (a new notice may follow).
  Events TakeEvents();
  // Main thread: the newest frame that has come due (older due frames are
  // dropped, as a late presenter skips them), or null; always YUV 4:2:0.
  FramePtr TakeDueFrame();
  // The presentation time in milliseconds of the movie.
  int64_t PositionMs() const;

  // Instead of Start: decodes the whole movie on the calling thread as fast
  // as it goes (a benchmark's measure of the decoding, the fuzz target's way
  // through the decoders), handing every picture to show and, when the sound
  // is decoded, every stretch of it as the ring would take it (44100 Hz
  // stereo frames) to hear; reads at most maxPackets packets. Errors are
  // met as Run meets them. The number of pictures, or -1 when it could not
  // begin.
  using Hear = std::function<void(const int16_t* samples, size_t frames)>;
  int DecodeAll(const std::function<void(const VideoPlanes&)>& show, const Hear& hear = {},
                int64_t maxPackets = INT64_MAX);

 private:
  using Clock = std::chrono::steady_clock;

  enum class Outcome { kDecoded, kBadPacket, kFailed };
  using Queue = bool (Decoder::*)(AVFrame* frame);

  void Run();
  // The sound stops and the decoding is told to stop (main thread).
  void Cancel();
  // Opens the streams, sets the clock, the sound and the start position up;
  // false when nothing of the movie can be played.
  bool Begin();
  bool ReadOne(AVPacket* packet);
  Outcome DecodePacket(const AVPacket* packet);
  Outcome Decode(AVCodecContext* ctx, const AVPacket* packet, Queue queue);
  void Flush();
  bool QueueVideoFrame(AVFrame* frame);
  bool QueueAudioFrame(AVFrame* frame);
  void WriteAudio();
  bool NeedMore();
  void StartClock();
  int64_t NowMs() const;  // position, lock held
  int64_t EndMs() const;  // lock held

  std::unique_ptr<Input> input_;
  const int64_t startMs_;
  Output output_;
  std::unique_ptr<SoundVoice> voice_;  // set under mutex_ (Cancel stops it from the main thread)
  SwsContext* scaler_ = nullptr;
  std::unique_ptr<Resampler> resampler_;
  int64_t frameMs_ = 40;
  int64_t originMs_ = 0;  // the container's first time: the movie's 0
  int64_t lastVideoPtsMs_ = INT64_MIN;
  int64_t lastVideoEndMs_ = 0;
  int badPackets_ = 0;  // in a row

  // Sound: frames of 44100 Hz stereo written into the ring so far, the
  // converted frames still waiting for room, and whether the first has come.
  std::vector<int16_t> pendingAudio_;
  int64_t audioWritten_ = 0;
  int64_t audioContentEnd_ = 0;  // frames up to the end of the last sound written
  bool audioAligned_ = false;
  bool audioDone_ = false;  // the file ended: silence follows the last sound

  DecoderThread* thread_ = nullptr;  // while the decoding runs on it
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_:
  std::deque<std::pair<int64_t, FramePtr>> frames_;  // presentation ms, frame
  size_t frameBytes_ = 0;
  bool started_ = false;
  Clock::time_point clockZero_;
  bool noticePending_ = false;
  Events events_;
};

}  // namespace platform::movie
