#include "platform/movie_input.h"

#include <array>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "host/debug_log.h"

#include "platform/ffmpeg_library.h"

namespace platform::movie {

#if GAME_HAVE_FFMPEG

namespace {

using namespace std::string_view_literals;

constexpr int kIoBufferSize = 32768;

bool IsPictureStream(const AVStream* s) {
  return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// The libraries' complaints about bad files go to the debug output, not to
// the terminal of the player.
void LogToDebugOutput(void* avcl, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING || !host::DebugLogEnabled()) return;
  char line[512];
  int prefix = 1;
  av_log_format_line(avcl, level, format, args, line, sizeof line, &prefix);
  host::DebugLog("[movie] %s", line);
}

// The containers a movie usually comes in, by the bytes they begin with
// ('?' stands for any byte).
struct Signature {
  const char* container;
  std::string_view pattern;
};
constexpr Signature kSignatures[] = {
    {"asf", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv},
    {"matroska", "\x1A\x45\xDF\xA3"sv},
    {"avi", "RIFF????AVI "sv},
    {"mov", "????ftyp"sv},
    {"ogg", "OggS"sv},
};
constexpr size_t kSignatureBytes = 16;

constexpr size_t kSignatureCount = sizeof kSignatures / sizeof kSignatures[0];
using Containers = std::array<const AVInputFormat*, kSignatureCount>;

// What every opening needs of the libraries, done once, before the first
// (the libraries' complaints sent to the debug output, the readers of the
// containers above looked up) and where it can be, off the frame: the
// lookup reads the names of every container reader.
const Containers& Prepared() {
  static const Containers containers = [] {
    av_log_set_callback(&LogToDebugOutput);
    Containers found{};
    for (size_t i = 0; i < kSignatureCount; ++i) found[i] = av_find_input_format(kSignatures[i].container);
    return found;
  }();
  return containers;
}

const AVInputFormat* ContainerBySignature(const uint8_t* head, size_t size) {
  const Containers& containers = Prepared();
  for (size_t n = 0; n < kSignatureCount; ++n) {
    const Signature& s = kSignatures[n];
    if (s.pattern.size() > size) continue;
    bool same = true;
    for (size_t i = 0; i < s.pattern.size() && same; ++i) same = s.pattern[i] == '?' || uint8_t(s.pattern[i]) == head[i];
    if (same) return containers[n];
  }
  return nullptr;
}

// Nested opens (playlists, references to other files) are refused.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

AVCodecContext* OpenDecoder(const AVStream* stream) {
  const AVCodecParameters* par = stream->codecpar;
  if (par->codec_type == AVMEDIA_TYPE_VIDEO &&
      (par->width <= 0 || par->height <= 0 || par->width > kMaxVideoSide || par->height > kMaxVideoSide))
    return nullptr;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx) return nullptr;
  ctx->thread_count = 1;  // a movie of the game's size decodes well within its frame time on one
  if (avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  ctx->pkt_timebase = stream->time_base;
  return ctx;
}

}  // namespace

namespace {

std::mutex g_loaderMutex;
std::condition_variable g_loaderEnded;
bool g_loaderRunning = false;

}  // namespace

void StartLoadingMovieLibraries() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    try {
      std::thread loader([] {
        if (LoadFfmpeg()) Prepared();
        std::lock_guard<std::mutex> end(g_loaderMutex);
        g_loaderRunning = false;
        g_loaderEnded.notify_all();
      });
      g_loaderRunning = true;
      loader.detach();
    } catch (const std::system_error&) {
      // No thread: the first movie opens them.
    }
  });
}

void FinishLoadingMovieLibraries() {
  std::unique_lock<std::mutex> lock(g_loaderMutex);
  g_loaderEnded.wait(lock, [] { return !g_loaderRunning; });
}

bool MovieLibrariesLoading() {
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  return g_loaderRunning;
}

Input::~Input() {
  // Nothing of the libraries' own was made when they did not load.
  if (format_ || io_ || video_ || audio_) {
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&format_);
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }
  if (file_) std::fclose(file_);
}

void Input::CloseAudio() {
  if (audio_) avcodec_free_context(&audio_);
  audioIndex_ = -1;
}

int Input::Read(void* opaque, uint8_t* buffer, int size) {
  auto* self = static_cast<Input*>(opaque);
  if (Interrupted(self)) return AVERROR_EXIT;
  size_t n = std::fread(buffer, 1, size_t(size), self->file_);
  if (n == 0) return std::ferror(self->file_) ? AVERROR(EIO) : AVERROR_EOF;
  return int(n);
}

int64_t Input::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<Input*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return self->fileSize_;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
  std::clearerr(self->file_);
  if (fseeko(self->file_, off_t(offset), whence) != 0) return AVERROR(EIO);
  return int64_t(ftello(self->file_));
}

int Input::Interrupted(void* opaque) {
  auto* self = static_cast<Input*>(opaque);
  return self->stop_ && self->stop_->load(std::memory_order_relaxed) ? 1 : 0;
}

bool Input::Identify(const std::string& diskPath) {
  name_ = diskPath;
  return OpenFile(std::fopen(diskPath.c_str(), "rb"));
}

bool Input::IdentifyMemory(const uint8_t* data, size_t size) {
  if (!data || size == 0) return false;  // nothing in it decodes
  return OpenFile(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
}

bool Input::OpenFile(FILE* file) {
  file_ = file;
  if (!file_ || !LoadFfmpeg()) return false;
  Prepared();
  if (fseeko(file_, 0, SEEK_END) != 0) return false;
  fileSize_ = int64_t(ftello(file_));
  // The header of a known container is read later, off the frame: its
  // reader's state alone may be hundreds of kilobytes of fresh memory.
  // Any other file is a container only if a reader takes it.
  uint8_t head[kSignatureBytes] = {};
  std::rewind(file_);
  known_ = ContainerBySignature(head, std::fread(head, 1, sizeof head, file_));
  return known_ || OpenFormat(nullptr);
}

bool Input::OpenFormat(const AVInputFormat* known) {
  avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  std::clearerr(file_);
  std::rewind(file_);
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return false;
  io_ = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Input::Read, nullptr, &Input::Seek);
  if (!io_) {
    av_free(buffer);
    return false;
  }
  format_ = avformat_alloc_context();
  if (!format_) return false;
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  format_->io_open = &RefuseOpen;
  format_->interrupt_callback.callback = &Input::Interrupted;
  format_->interrupt_callback.opaque = this;
  if (avformat_open_input(&format_, name_.c_str(), known, nullptr) < 0) {
    format_ = nullptr;  // freed by the failed open
    return false;
  }
  return true;
}

int Input::OpenStreams() {
  if (level_ >= 0) return level_;
  level_ = 0;
  // A file that its first bytes misname may still be another container
  // (not one whose reading was given up).
  if (!format_ && known_ && !OpenFormat(known_) && !Interrupted(this)) OpenFormat(nullptr);
  if (!format_ || avformat_find_stream_info(format_, nullptr) < 0) return 0;

  bool hasVideo = false, hasAudio = false;
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    const AVStream* s = format_->streams[i];
    hasVideo = hasVideo || IsPictureStream(s);
    hasAudio = hasAudio || s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
  }
  // The stream the container calls best, else the first that decodes.
  for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
    int& index = type == AVMEDIA_TYPE_VIDEO ? videoIndex_ : audioIndex_;
    AVCodecContext*& ctx = type == AVMEDIA_TYPE_VIDEO ? video_ : audio_;
    int best = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    if (best >= 0 && (type != AVMEDIA_TYPE_VIDEO || IsPictureStream(format_->streams[best])))
      ctx = OpenDecoder(format_->streams[best]);
    if (ctx) {
      index = best;
      continue;
    }
    for (unsigned i = 0; i < format_->nb_streams && !ctx; ++i) {
      const AVStream* s = format_->streams[i];
      if (int(i) == best || s->codecpar->codec_type != type) continue;
      if (type == AVMEDIA_TYPE_VIDEO && !IsPictureStream(s)) continue;
      ctx = OpenDecoder(s);
      if (ctx) index = int(i);
    }
  }
  if (!video_ && !audio_) return 0;
  level_ = hasVideo && !video_ ? 1 : hasAudio && !audio_ ? 2 : 4;
  return level_;
}

#else  // no FFmpeg in this build: nothing can be played

void StartLoadingMovieLibraries() {}
void FinishLoadingMovieLibraries() {}
bool MovieLibrariesLoading() { return false; }

Input::~Input() = default;
void Input::CloseAudio() {}
bool Input::Identify(const std::string&) { return false; }
bool Input::IdentifyMemory(const uint8_t*, size_t) { return false; }
int Input::OpenStreams() { return 0; }
bool Input::OpenFile(FILE*) { return false; }
bool Input::OpenFormat(const AVInputFormat*) { return false; }
int Input::Read(void*, uint8_t*, int) { return -1; }
int64_t Input::Seek(void*, int64_t, int) { return -1; }
int Input::Interrupted(void*) { return 1; }

#endif

}  // namespace platform::movie
