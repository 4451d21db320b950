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
struct AVIOContext;
struct AVCodecContext;

namespace platform::movie {

// Pictures larger than this on a side are not decoded (a bad header must not
// ask for gigabytes of frames).
constexpr int kMaxVideoSide = 8192;

class Input {
 public:
  Input() = default;
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Opens a file on disk. The answer is the codec-check level: 0 nothing
  // can be decoded (or the file cannot be read), 1 a video stream has no
  // working decoder, 2 an audio stream has none, 4 every stream found is
  // decoded.
  int Open(const std::string& diskPath);
  // The same over bytes in memory (the fuzz target's way in); they must
  // outlive the input.
  int OpenMemory(const uint8_t* data, size_t size);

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

  int OpenFile(FILE* file);
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  static int Interrupted(void* opaque);
};

}  // namespace platform::movie
