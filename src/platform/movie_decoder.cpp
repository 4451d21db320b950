#include "platform/movie_decoder.h"

#include <algorithm>

#include "platform/sound_mixer.h"

#if GAME_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#endif

namespace platform::movie {

#if GAME_HAVE_FFMPEG

namespace {

// Frames decoded ahead: a few normally, more while the sound needs reading
// on; and never more than this many bytes of pictures.
constexpr size_t kSoftFrames = 6, kHardFrames = 24;
constexpr size_t kMaxFrameBytes = size_t(96) << 20;
// The sound ring holds one second; the decoder keeps half a second ahead
// and begins once 300 ms are decoded.
constexpr int64_t kRingFrames = kMixRate;
constexpr int64_t kAudioLeadMs = 500, kPrefillMs = 300;
// Silence before the first sound is held to this (a bad time stamp must not
// ask for minutes of it).
constexpr int64_t kMaxLeadingSilenceMs = 2000;
// A picture is never taken to come more than this after the one before it
// (a bad time stamp must not hold the movie up for good).
constexpr int64_t kMaxPictureGapMs = 10000;
// The longest sleep between two looks at the clock while nothing is to read.
constexpr auto kIdleWait = std::chrono::milliseconds(5);

int64_t ToMs(int64_t ts, AVRational base) {
  return ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(ts, base, AVRational{1, 1000});
}

size_t PictureBytes(const AVFrame* f) { return size_t(f->width) * size_t(f->height) * 3 / 2; }

// Sends the packet (nullptr: the end of the stream) to the stream's decoder,
// if it has one, and hands each frame that comes back to take until the
// decoder wants more; false on a decoder error or when take fails.
template <typename Take>
bool SendAndReceive(AVCodecContext* ctx, const AVPacket* packet, Take take) {
  if (!ctx) return true;
  int r = avcodec_send_packet(ctx, packet);
  if (r < 0 && r != AVERROR_EOF) return false;
  AVFrame* frame = av_frame_alloc();
  if (!frame) return false;
  bool ok = true;
  while (ok && (r = avcodec_receive_frame(ctx, frame)) >= 0) {
    ok = take(frame);
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  return ok && (r == AVERROR(EAGAIN) || r == AVERROR_EOF);
}

}  // namespace

void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

VideoPlanes PlanesOf(const AVFrame& frame) {
  VideoPlanes planes;
  planes.width = frame.width;
  planes.height = frame.height;
  for (int i = 0; i < 3; ++i) {
    planes.planes[i] = frame.data[i];
    planes.pitches[i] = frame.linesize[i];
  }
  return planes;
}

Decoder::Decoder(std::unique_ptr<Input> input, int64_t startMs, Output output)
    : input_(std::move(input)), startMs_(std::max<int64_t>(startMs, 0)), output_(std::move(output)) {
  if (!output_.mixer) input_->CloseAudio();
  const int64_t origin = input_->Format()->start_time;
  if (origin != AV_NOPTS_VALUE) originMs_ = std::clamp<int64_t>(origin / 1000, -(int64_t(1) << 40), int64_t(1) << 40);
  if (AVCodecContext* video = input_->Video()) {
    const AVStream* s = input_->Format()->streams[input_->VideoIndex()];
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameMs_ = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);
    (void)video;
  }
  if (input_->Audio()) {
    AVCodecContext* a = input_->Audio();
    AVChannelLayout in;
    if (a->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&a->ch_layout) == 0)
      av_channel_layout_default(&in, std::max(a->ch_layout.nb_channels, 1));
    else
      av_channel_layout_copy(&in, &a->ch_layout);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, kMixRate, &in, a->sample_fmt,
                            a->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
      swr_free(&resampler_);
      input_->CloseAudio();
    }
    av_channel_layout_uninit(&in);
  }
  if (input_->Audio()) {
    voice_ = std::make_unique<SoundVoice>(output_.mixer);
    voice_->SetData(std::vector<uint8_t>(size_t(kRingFrames) * 4, 0), 2, kMixRate, 16);
    voice_->SetGains(output_.gain, output_.gain);
  }
}

Decoder::~Decoder() {
  Stop();
  voice_.reset();
  sws_freeContext(scaler_);
  swr_free(&resampler_);
}

bool Decoder::Start() {
  if (!input_->Video() && !input_->Audio()) return false;
  if (startMs_ > 0) {
    const int64_t ts = (startMs_ + originMs_) * 1000;  // AV_TIME_BASE is microseconds
    if (avformat_seek_file(input_->Format(), -1, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD) < 0)
      avformat_seek_file(input_->Format(), -1, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (input_->Video()) avcodec_flush_buffers(input_->Video());
    if (input_->Audio()) avcodec_flush_buffers(input_->Audio());
  }
  try {
    thread_ = std::thread(&Decoder::Run, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Decoder::Stop() {
  stop_ = true;
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (voice_) voice_->Stop();
}

Decoder::Events Decoder::TakeEvents() {
  std::lock_guard lock(mutex_);
  Events e = events_;
  events_ = {};
  noticePending_ = false;
  return e;
}

FramePtr Decoder::TakeDueFrame() {
  FramePtr due;
  {
    std::lock_guard lock(mutex_);
    if (!started_) return nullptr;
    const int64_t now = NowMs();
    while (!frames_.empty() && frames_.front().first <= now) {
      frameBytes_ -= PictureBytes(frames_.front().second.get());
      due = std::move(frames_.front().second);
      frames_.pop_front();
    }
  }
  if (due) wake_.notify_all();
  return due;
}

int64_t Decoder::PositionMs() const {
  std::lock_guard lock(mutex_);
  return NowMs();
}

int64_t Decoder::NowMs() const {
  if (!started_) return startMs_;
  return startMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clockZero_).count();
}

int64_t Decoder::EndMs() const {
  int64_t end = lastVideoEndMs_;
  if (voice_) end = std::max(end, startMs_ + audioContentEnd_ * 1000 / kRingFrames);
  return end;
}

void Decoder::StartClock() {
  {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    clockZero_ = Clock::now();
  }
  if (voice_) voice_->Play(true);
}

bool Decoder::NeedMore() {
  if (!pendingAudio_.empty()) return false;
  size_t count, bytes;
  int64_t now;
  {
    std::lock_guard lock(mutex_);
    count = frames_.size();
    bytes = frameBytes_;
    now = NowMs();
  }
  if (count >= kHardFrames || bytes >= kMaxFrameBytes) return false;
  const bool soundWanted = voice_ && startMs_ + audioWritten_ * 1000 / kRingFrames < now + kAudioLeadMs;
  return (input_->Video() && count < kSoftFrames) || soundWanted;
}

void Decoder::Run() {
  AVPacket* packet = av_packet_alloc();
  bool eof = false, failed = packet == nullptr;
  while (!stop_ && !failed) {
    WriteAudio();
    if (!eof && NeedMore()) {
      if (av_read_frame(input_->Format(), packet) < 0) {
        // The end of the file, or a read error, which ends the movie as the
        // end does: what is decoded still plays.
        eof = true;
        failed = !DecodeVideo(nullptr) || !DecodeAudio(nullptr);
        audioDone_ = true;
      } else {
        if (packet->stream_index == input_->VideoIndex()) failed = !DecodeVideo(packet);
        if (packet->stream_index == input_->AudioIndex()) failed = failed || !DecodeAudio(packet);
        av_packet_unref(packet);
      }
      bool ready = eof;
      if (!ready) {
        std::lock_guard lock(mutex_);
        const bool pictureReady = !input_->Video() || !frames_.empty();
        const bool soundReady = !voice_ || audioWritten_ * 1000 / kRingFrames >= kPrefillMs;
        ready = pictureReady && soundReady;
      }
      if (ready || !NeedMore()) StartClock();
      if (!eof) continue;
    }
    StartClock();
    std::unique_lock lock(mutex_);
    const int64_t now = NowMs();
    if (eof && frames_.empty() && pendingAudio_.empty() && now >= EndMs()) break;
    if (!frames_.empty() && frames_.front().first <= now) {
      if (!noticePending_) {
        noticePending_ = true;
        events_.frameDue = true;
        lock.unlock();
        output_.notice();
        lock.lock();
      }
    }
    auto deadline = Clock::now() + kIdleWait;
    if (!frames_.empty() && !noticePending_) {
      auto due = clockZero_ + std::chrono::milliseconds(frames_.front().first - startMs_);
      deadline = std::min(deadline, due);
    }
    wake_.wait_until(lock, deadline, [this] { return stop_.load(); });
  }
  av_packet_free(&packet);
  if (stop_) return;
  {
    std::lock_guard lock(mutex_);
    events_.ended = true;
    noticePending_ = true;
  }
  output_.notice();
}

int Decoder::DecodeAll(const std::function<void(const VideoPlanes&)>& show) {
  AVPacket* packet = av_packet_alloc();
  if (!packet) return -1;
  int pictures = 0;
  bool ok = true, eof = false;
  while (ok && !eof) {
    if (av_read_frame(input_->Format(), packet) < 0) {
      eof = true;
      ok = DecodeVideo(nullptr);
    } else {
      if (packet->stream_index == input_->VideoIndex()) ok = DecodeVideo(packet);
      av_packet_unref(packet);
    }
    std::deque<std::pair<int64_t, FramePtr>> decoded;
    {
      std::lock_guard lock(mutex_);
      decoded.swap(frames_);
      frameBytes_ = 0;
    }
    for (const auto& [ms, frame] : decoded) {
      show(PlanesOf(*frame));
      ++pictures;
    }
  }
  av_packet_free(&packet);
  return ok ? pictures : -1;
}

bool Decoder::DecodeVideo(const AVPacket* packet) {
  return SendAndReceive(input_->Video(), packet, [this](AVFrame* frame) { return QueueVideoFrame(frame); });
}

bool Decoder::QueueVideoFrame(AVFrame* frame) {
  const AVStream* s = input_->Format()->streams[input_->VideoIndex()];
  int64_t pts = ToMs(frame->best_effort_timestamp, s->time_base);
  if (pts != AV_NOPTS_VALUE) pts = std::clamp<int64_t>(pts, -(int64_t(1) << 40), int64_t(1) << 40) - originMs_;
  if (pts == AV_NOPTS_VALUE) pts = lastVideoPtsMs_ == INT64_MIN ? startMs_ : lastVideoPtsMs_ + frameMs_;
  pts = std::min(pts, (lastVideoPtsMs_ == INT64_MIN ? startMs_ : lastVideoPtsMs_) + kMaxPictureGapMs);
  lastVideoPtsMs_ = pts;
  lastVideoEndMs_ = std::max(lastVideoEndMs_, pts + frameMs_);
  if (pts + frameMs_ <= startMs_) {
    av_frame_unref(frame);
    return true;  // before the resume point
  }
  if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxVideoSide || frame->height > kMaxVideoSide)
    return false;
  FramePtr out(av_frame_alloc());
  if (!out) return false;
  if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
    av_frame_move_ref(out.get(), frame);
  } else {
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, AVPixelFormat(frame->format),
                                   frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
    out->format = AV_PIX_FMT_YUV420P;
    out->width = frame->width;
    out->height = frame->height;
    if (!scaler_ || av_frame_get_buffer(out.get(), 0) < 0) return false;
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, out->data, out->linesize);
    av_frame_unref(frame);
  }
  {
    std::lock_guard lock(mutex_);
    frameBytes_ += PictureBytes(out.get());
    frames_.emplace_back(pts, std::move(out));
  }
  return true;
}

bool Decoder::DecodeAudio(const AVPacket* packet) {
  return SendAndReceive(input_->Audio(), packet, [this](AVFrame* frame) { return QueueAudioFrame(frame); });
}

bool Decoder::QueueAudioFrame(const AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return true;
  const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
  if (capacity < 0) return false;
  std::vector<int16_t> converted(size_t(capacity) * 2);
  uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(converted.data())};
  const int got = swr_convert(resampler_, outPlanes, capacity, const_cast<const uint8_t**>(frame->extended_data),
                              frame->nb_samples);
  if (got < 0) return false;
  converted.resize(size_t(got) * 2);
  if (!audioAligned_) {
    // The first sound is placed at its time: silence before it, or what lies
    // before the resume point cut away.
    audioAligned_ = true;
    const AVStream* s = input_->Format()->streams[input_->AudioIndex()];
    int64_t pts = ToMs(frame->best_effort_timestamp, s->time_base);
    if (pts != AV_NOPTS_VALUE) {
      pts = std::clamp<int64_t>(pts, -(int64_t(1) << 40), int64_t(1) << 40) - originMs_;
      const int64_t shift = std::clamp<int64_t>(pts - startMs_, -(int64_t(1) << 30), kMaxLeadingSilenceMs);
      const size_t samples = size_t(std::abs(shift) * kMixRate / 1000) * 2;
      if (shift > 0) converted.insert(converted.begin(), samples, 0);
      if (shift < 0) converted.erase(converted.begin(), converted.begin() + std::min(samples, converted.size()));
      if (shift < 0 && converted.empty()) audioAligned_ = false;
    }
  }
  pendingAudio_.insert(pendingAudio_.end(), converted.begin(), converted.end());
  WriteAudio();
  return true;
}

void Decoder::WriteAudio() {
  if (!voice_) return;
  int64_t played;
  {
    std::lock_guard lock(mutex_);
    played = started_ ? (NowMs() - startMs_) * kMixRate / 1000 : 0;
  }
  auto put = [this](const int16_t* samples, size_t frames) {
    static const std::vector<int16_t> silence(size_t(kRingFrames) * 2, 0);
    for (size_t done = 0; done < frames;) {
      const size_t at = size_t(audioWritten_ % kRingFrames);
      const size_t n = std::min(frames - done, size_t(kRingFrames) - at);
      const int16_t* from = samples ? samples + done * 2 : silence.data();
      voice_->Write(at * 4, reinterpret_cast<const uint8_t*>(from), n * 4);
      done += n;
      audioWritten_ += int64_t(n);
    }
  };
  // Behind the play cursor the sound would come a whole ring late: the
  // stretch the cursor passed plays as silence and the sound goes on after it.
  const int64_t guard = kMixRate / 50;
  if (played > 0 && audioWritten_ < played + guard) put(nullptr, size_t(played + guard - audioWritten_));
  if (pendingAudio_.empty()) {
    // After the last sound the ring is kept silent ahead of the cursor.
    if (audioDone_ && audioWritten_ < played + kRingFrames / 2)
      put(nullptr, size_t(played + kRingFrames / 2 - audioWritten_));
    return;
  }
  const int64_t room = std::max<int64_t>(played + kRingFrames - guard - audioWritten_, 0);
  const size_t frames = std::min<size_t>(pendingAudio_.size() / 2, size_t(room));
  put(pendingAudio_.data(), frames);
  pendingAudio_.erase(pendingAudio_.begin(), pendingAudio_.begin() + ptrdiff_t(frames * 2));
  audioContentEnd_ = audioWritten_;
}

#else  // no FFmpeg: no decoder ever starts

void FrameDeleter::operator()(AVFrame*) const {}
VideoPlanes PlanesOf(const AVFrame&) { return {}; }
Decoder::Decoder(std::unique_ptr<Input> input, int64_t startMs, Output output)
    : input_(std::move(input)), startMs_(startMs), output_(std::move(output)) {}
Decoder::~Decoder() = default;
bool Decoder::Start() { return false; }
void Decoder::Stop() {}
Decoder::Events Decoder::TakeEvents() { return {}; }
FramePtr Decoder::TakeDueFrame() { return nullptr; }
int Decoder::DecodeAll(const std::function<void(const VideoPlanes&)>&) { return -1; }
int64_t Decoder::PositionMs() const { return startMs_; }

#endif

}  // namespace platform::movie
