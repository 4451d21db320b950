// A movie file opened for decoding: the container read through the program's
// own reader (the file only: no protocol, no other file that the container
// names is ever opened), its best video and audio streams and their opened
// decoders. Inside the platform layer only; the engine sees CMoviePlayer.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

struct AVFormatContext;
struct AVInputFormat;
struct AVIOContext;
struct AVCodecContext;

namespace platform::movie {

// Pictures larger than this on a side are not decoded (a bad header must not
// ask for gigabytes of frames).
constexpr int kMaxVideoSide = 8192;

// Opens the movie libraries on a thread of its own, at the priority of the
// rest of the program, once for the program: started with the process, the
// loading (tens of milliseconds of one core for over a hundred libraries)
// runs beside the start, which on a second core it does not hold back, and
// has ended by the time the start screen's codec check opens a movie.
void StartLoadingMovieLibraries();
// Waits until that loading has ended (nothing when it never started or has
// ended). The program must not end while it runs: libraries whose start-up
// code runs while the program's exit handlers run may be torn down twice.
void FinishLoadingMovieLibraries();
// Whether that loading has begun and not yet ended.
bool MovieLibrariesLoading();

class Input {
 public:
  Input() = default;
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Opens a file on disk and tells whether it may be a movie, quickly
  // enough for the frame that starts one: a file that begins as a container
  // the libraries know is taken as that container (its header is read by
  // OpenStreams); any other is opened at once by asking every container
  // reader the libraries have. False when the file cannot be read or no
  // reader takes it.
  bool Identify(const std::string& diskPath);
  // The same over bytes in memory (the fuzz targets' way in); they must
  // outlive the input.
  bool IdentifyMemory(const uint8_t* data, size_t size);
  // After Identify: reads the container's header when that is still to do,
  // and into the streams as far as it takes to know them, and opens the
  // decoders of the best video and audio streams. The answer is the
  // codec-check level: 0 nothing can be decoded, 1 a video stream has no
  // working decoder, 2 an audio stream has none, 4 every stream found is
  // decoded. Asked again, it gives the same answer.
  int OpenStreams();
  // Both steps at once, over a file on disk or bytes in memory.
  int Open(const std::string& diskPath) { return Identify(diskPath) ? OpenStreams() : 0; }
  int OpenMemory(const uint8_t* data, size_t size) { return IdentifyMemory(data, size) ? OpenStreams() : 0; }

  // Null until the container is open.
  AVFormatContext* Format() const { return format_; }
  int VideoIndex() const { return videoIndex_; }
  int AudioIndex() const { return audioIndex_; }
  AVCodecContext* Video() const { return video_; }
  AVCodecContext* Audio() const { return audio_; }
  // Drops the audio decoder (a movie without a sound output decodes no sound).
  void CloseAudio();
  // From now on, while *stop is set (null: never), every read gives up at
  // once: the decoder hands its stop flag here, so that stopping never
  // waits for a slow read.
  void InterruptOn(const std::atomic<bool>* stop) { stop_ = stop; }

 private:
  FILE* file_ = nullptr;
  int64_t fileSize_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  int videoIndex_ = -1, audioIndex_ = -1;
  const std::atomic<bool>* stop_ = nullptr;
  std::string name_;  // helps to guess the container; never opened by name

  const AVInputFormat* known_ = nullptr;  // the container named by the first bytes
  int level_ = -1;                        // OpenStreams' answer once given

  bool OpenFile(FILE* file);
  bool OpenFormat(const AVInputFormat* format);
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  static int Interrupted(void* opaque);
};

}  // namespace platform::movie
