#include "platform/movie_decoder.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

#include "platform/sound_mixer.h"

#include "platform/ffmpeg_library.h"

namespace platform::movie {

DecoderThread::DecoderThread() {
  try {
    thread_ = std::thread(&DecoderThread::Loop, this);
  } catch (const std::system_error&) {
    // No thread: every Post is refused, so no movie starts.
  }
}

DecoderThread::~DecoderThread() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool DecoderThread::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || quit_) return false;
    jobs_.push_back(std::move(job));
    ++posted_;
  }
  changed_.notify_all();
  return true;
}

void DecoderThread::Wait() {
  std::unique_lock lock(mutex_);
  const uint64_t last = posted_;
  changed_.wait(lock, [this, last] { return done_ >= last; });
}

void DecoderThread::Loop() {
  // Only this thread's policy: a failure leaves it as it was.
  sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    ++done_;
    changed_.notify_all();
  }
}

void Decoder::Discard(std::unique_ptr<Decoder> decoder) {
  if (!decoder) return;
  decoder->Cancel();
  Decoder* d = decoder.get();
  DecoderThread* thread = d->thread_;
  // Freed on the thread, behind its decoding; without the thread, here.
  if (thread && thread->Post([d] {
        d->thread_ = nullptr;
        delete d;
      }))
    decoder.release();
}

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
// A packet that does not decode is passed over; this many in a row end the
// movie as its end does.
constexpr int kMaxBadPackets = 64;

int64_t ToMs(int64_t ts, AVRational base) {
  return ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(ts, base, AVRational{1, 1000});
}

size_t PictureBytes(const AVFrame* f) { return size_t(f->width) * size_t(f->height) * 3 / 2; }

// Sound rates outside these are not converted (a bad header must not ask for
// millions of output samples for each one it gives).
constexpr int kMinSoundRate = 1000, kMaxSoundRate = 768000;
constexpr int kMaxSoundChannels = 64;

// The layout the scaler is to read a picture as. The scaler takes the J
// layouts as full range (samples over 0-255, where the display's video
// texture takes the 16-235 of ordinary video) and converts them; a picture
// of an ordinary layout that says it is full range is read as its J twin.
AVPixelFormat SourceFormat(const AVFrame* f) {
  const auto format = AVPixelFormat(f->format);
  if (f->color_range != AVCOL_RANGE_JPEG) return format;
  switch (format) {
    case AV_PIX_FMT_YUV420P: return AV_PIX_FMT_YUVJ420P;
    case AV_PIX_FMT_YUV422P: return AV_PIX_FMT_YUVJ422P;
    case AV_PIX_FMT_YUV444P: return AV_PIX_FMT_YUVJ444P;
    case AV_PIX_FMT_YUV440P: return AV_PIX_FMT_YUVJ440P;
    case AV_PIX_FMT_YUV411P: return AV_PIX_FMT_YUVJ411P;
    default: return format;
  }
}

}  // namespace

// The converter is set up for the channel layout, sample format and rate of
// the frames it is handed, and set up anew whenever a frame brings others:
// a stream may change them on the way, and a converter set up for fewer
// planes or wider samples than a frame has would read past its planes.
class Resampler {
 public:
  Resampler() = default;
  ~Resampler() {
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
  }
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // False when sound of that kind cannot be converted.
  bool Configure(const AVChannelLayout& given, int format, int rate) {
    if (given.nb_channels <= 0 || given.nb_channels > kMaxSoundChannels || rate < kMinSoundRate ||
        rate > kMaxSoundRate || format < 0 || format >= AV_SAMPLE_FMT_NB)
      return false;
    // A stream that names no layout has the usual one of its channel count.
    AVChannelLayout layout{};
    if (given.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&given) == 0)
      av_channel_layout_default(&layout, given.nb_channels);
    else if (av_channel_layout_copy(&layout, &given) < 0)
      return false;
    if (swr_ && format == format_ && rate == rate_ && av_channel_layout_compare(&layout, &layout_) == 0) {
      av_channel_layout_uninit(&layout);
      return true;
    }
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
    layout_ = layout;
    format_ = format;
    rate_ = rate;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, kMixRate, &layout_, AVSampleFormat(format), rate, 0,
                            nullptr) < 0 ||
        swr_init(swr_) < 0) {
      swr_free(&swr_);
      return false;
    }
    return true;
  }

  // The frame as 44100 Hz stereo frames in out; false (out empty) when it
  // cannot be converted.
  bool Convert(const AVFrame& frame, std::vector<int16_t>* out) {
    out->clear();
    if (!Configure(frame.ch_layout, frame.format, frame.sample_rate)) return false;
    const int capacity = swr_get_out_samples(swr_, frame.nb_samples);
    if (capacity < 0) return false;
    out->resize(size_t(capacity) * 2);
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out->data())};
    const int got = swr_convert(swr_, outPlanes, capacity, const_cast<const uint8_t**>(frame.extended_data),
                                frame.nb_samples);
    out->resize(got < 0 ? 0 : size_t(got) * 2);
    return got >= 0;
  }

 private:
  SwrContext* swr_ = nullptr;
  AVChannelLayout layout_{};
  int format_ = -1, rate_ = 0;
};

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
  input_->InterruptOn(&stop_);
}

bool Decoder::Begin() {
  if (input_->OpenStreams() == 0) return false;
  if (!output_.mixer) input_->CloseAudio();
  const int64_t origin = input_->Format()->start_time;
  if (origin != AV_NOPTS_VALUE) originMs_ = std::clamp<int64_t>(origin / 1000, -(int64_t(1) << 40), int64_t(1) << 40);
  if (input_->Video()) {
    const AVStream* s = input_->Format()->streams[input_->VideoIndex()];
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameMs_ = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);
  }
  if (const AVCodecContext* a = input_->Audio()) {
    // The stream's own description says whether its sound can be played at
    // all; the frames set the converter up again if they bring another.
    resampler_ = std::make_unique<Resampler>();
    AVChannelLayout layout = a->ch_layout;  // read only: a shallow copy will do
    if (layout.nb_channels <= 0) layout = AV_CHANNEL_LAYOUT_MONO;
    if (!resampler_->Configure(layout, a->sample_fmt, a->sample_rate)) input_->CloseAudio();
  }
  if (!input_->Video() && !input_->Audio()) return false;
  if (input_->Audio()) {
    auto voice = std::make_unique<SoundVoice>(output_.mixer);
    voice->SetData(std::vector<uint8_t>(size_t(kRingFrames) * 4, 0), 2, kMixRate, 16);
    voice->SetGains(output_.gain, output_.gain);
    std::lock_guard lock(mutex_);
    voice_ = std::move(voice);
  }
  if (startMs_ > 0) {
    const int64_t ts = (startMs_ + originMs_) * 1000;  // AV_TIME_BASE is microseconds
    if (avformat_seek_file(input_->Format(), -1, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD) < 0)
      avformat_seek_file(input_->Format(), -1, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (input_->Video()) avcodec_flush_buffers(input_->Video());
    if (input_->Audio()) avcodec_flush_buffers(input_->Audio());
  }
  return true;
}

Decoder::~Decoder() {
  Stop();
  voice_.reset();
  if (scaler_) sws_freeContext(scaler_);
  input_.reset();  // before the stop flag it reads goes
}

bool Decoder::Start(DecoderThread* thread) {
  if (!thread || !thread->Post([this] { Run(); })) return false;
  thread_ = thread;
  return true;
}

void Decoder::Cancel() {
  {
    // The sound stops now, and the clock no longer starts it.
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (voice_) voice_->Stop();
  }
  wake_.notify_all();
}

void Decoder::Stop() {
  Cancel();
  if (thread_) thread_->Wait();
  thread_ = nullptr;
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
  std::lock_guard lock(mutex_);
  if (started_ || stop_) return;
  started_ = true;
  clockZero_ = Clock::now();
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
  // A movie that turns out to have nothing to play ends as its end does;
  // one stopped before its decoding came to run is not opened at all.
  AVPacket* packet = !stop_ && Begin() ? av_packet_alloc() : nullptr;
  bool eof = false;
  while (!stop_ && packet) {
    WriteAudio();
    if (!eof && NeedMore()) {
      if (!ReadOne(packet)) {
        eof = true;
        audioDone_ = true;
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

int Decoder::DecodeAll(const std::function<void(const VideoPlanes&)>& show, const Hear& hear, int64_t maxPackets) {
  if (!Begin()) return -1;
  voice_.reset();  // the sound goes to hear
  AVPacket* packet = av_packet_alloc();
  if (!packet) return -1;
  int pictures = 0;
  for (int64_t read = 0, more = 1; more; ++read) {
    if (read < maxPackets) {
      more = ReadOne(packet);
    } else {
      Flush();
      more = 0;
    }
    if (hear && !pendingAudio_.empty()) hear(pendingAudio_.data(), pendingAudio_.size() / 2);
    pendingAudio_.clear();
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
  return pictures;
}

bool Decoder::ReadOne(AVPacket* packet) {
  // The end of the file, a read error, a decoder's failure and a run of bad
  // packets all end the movie as its end does: what is decoded still plays.
  if (av_read_frame(input_->Format(), packet) >= 0) {
    const Outcome outcome = DecodePacket(packet);
    av_packet_unref(packet);
    if (outcome == Outcome::kDecoded) badPackets_ = 0;
    if (outcome == Outcome::kDecoded || (outcome == Outcome::kBadPacket && ++badPackets_ < kMaxBadPackets))
      return true;
  }
  Flush();
  return false;
}

Decoder::Outcome Decoder::DecodePacket(const AVPacket* packet) {
  if (packet->stream_index == input_->VideoIndex())
    return Decode(input_->Video(), packet, &Decoder::QueueVideoFrame);
  if (packet->stream_index == input_->AudioIndex())
    return Decode(input_->Audio(), packet, &Decoder::QueueAudioFrame);
  return Outcome::kDecoded;
}

void Decoder::Flush() {
  // Each decoder gives up what it holds, whatever the other answers.
  Decode(input_->Video(), nullptr, &Decoder::QueueVideoFrame);
  Decode(input_->Audio(), nullptr, &Decoder::QueueAudioFrame);
}

// Sends the packet (null: the end of the stream) to the decoder, if there is
// one, and queues each frame that comes back until it wants more.
Decoder::Outcome Decoder::Decode(AVCodecContext* ctx, const AVPacket* packet, Queue queue) {
  if (!ctx) return Outcome::kDecoded;
  int r = avcodec_send_packet(ctx, packet);
  if (r == AVERROR_INVALIDDATA) return Outcome::kBadPacket;
  if (r < 0 && r != AVERROR_EOF) return Outcome::kFailed;
  AVFrame* frame = av_frame_alloc();
  if (!frame) return Outcome::kFailed;
  bool ok = true;
  while (ok && (r = avcodec_receive_frame(ctx, frame)) >= 0) {
    ok = (this->*queue)(frame);
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  if (!ok) return Outcome::kFailed;
  if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return Outcome::kDecoded;
  return r == AVERROR_INVALIDDATA ? Outcome::kBadPacket : Outcome::kFailed;
}

bool Decoder::QueueVideoFrame(AVFrame* frame) {
  const AVStream* s = input_->Format()->streams[input_->VideoIndex()];
  int64_t pts = ToMs(frame->best_effort_timestamp, s->time_base);
  if (pts != AV_NOPTS_VALUE) pts = std::clamp<int64_t>(pts, -(int64_t(1) << 40), int64_t(1) << 40) - originMs_;
  if (pts == AV_NOPTS_VALUE) pts = lastVideoPtsMs_ == INT64_MIN ? startMs_ : lastVideoPtsMs_ + frameMs_;
  pts = std::min(pts, (lastVideoPtsMs_ == INT64_MIN ? startMs_ : lastVideoPtsMs_) + kMaxPictureGapMs);
  lastVideoPtsMs_ = pts;
  lastVideoEndMs_ = std::max(lastVideoEndMs_, pts + frameMs_);
  if (pts + frameMs_ <= startMs_) return true;  // before the resume point
  // A picture that outgrows what the stream said it would be is passed over.
  if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxVideoSide || frame->height > kMaxVideoSide)
    return true;
  FramePtr out(av_frame_alloc());
  if (!out) return false;
  const AVPixelFormat source = SourceFormat(frame);
  if (source == AV_PIX_FMT_YUV420P) {
    av_frame_move_ref(out.get(), frame);
  } else {
    // Other layouts, and full-range pictures brought into ordinary range.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, source,
                                   frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
    out->format = AV_PIX_FMT_YUV420P;
    out->width = frame->width;
    out->height = frame->height;
    if (!scaler_ || av_frame_get_buffer(out.get(), 0) < 0) return false;
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, out->data, out->linesize);
  }
  {
    std::lock_guard lock(mutex_);
    frameBytes_ += PictureBytes(out.get());
    frames_.emplace_back(pts, std::move(out));
  }
  return true;
}

bool Decoder::QueueAudioFrame(AVFrame* frame) {
  // Sound that cannot be converted is left out; the rest plays on.
  std::vector<int16_t> converted;
  if (frame->nb_samples <= 0 || !resampler_->Convert(*frame, &converted)) return true;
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

class Resampler {};
void FrameDeleter::operator()(AVFrame*) const {}
VideoPlanes PlanesOf(const AVFrame&) { return {}; }
Decoder::Decoder(std::unique_ptr<Input> input, int64_t startMs, Output output)
    : input_(std::move(input)), startMs_(startMs), output_(std::move(output)) {}
Decoder::~Decoder() = default;
bool Decoder::Start(DecoderThread*) { return false; }
void Decoder::Cancel() {}
void Decoder::Stop() {}
Decoder::Events Decoder::TakeEvents() { return {}; }
FramePtr Decoder::TakeDueFrame() { return nullptr; }
int Decoder::DecodeAll(const std::function<void(const VideoPlanes&)>&, const Hear&, int64_t) { return -1; }
int64_t Decoder::PositionMs() const { return startMs_; }

#endif

}  // namespace platform::movie
