/*
 * Builds a whole movie file in memory from a recipe. Encoder::Run sets the muxer over a
 * MemoryFile, opens the encoders the recipe asks for and writes the header. It then goes picture
 * by picture, encoding the picture first and then sound up to that picture's end. Frames pass
 * through Drain, which hands finished packets to the muxer; a null frame empties each encoder
 * before the trailer is written. Failed steps end in Fail, which keeps the reason, and EncodeMovie
 * then leaves the output empty.
 */
#include "platform/encoder/movie_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if GAME_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}
#endif

namespace platform {

#if GAME_HAVE_FFMPEG

namespace {

// An output file in memory that the muxer may seek in (it goes back to
// finish the header).
struct MemoryFile {
  std::vector<uint8_t>* bytes;
  // The next write position, which a seek may put past the end of bytes.
  int64_t at = 0;

  static int Write(void* opaque, uint8_t* data, int size) {
    auto* f = static_cast<MemoryFile*>(opaque);
    // A write can overwrite, extend or do both: with 12 bytes held and at = 10, four bytes replace
    // the last two and grow the vector to 14. After a seek past the end, resize fills the gap with
    // zeros.
    const size_t end = size_t(f->at) + size_t(size);
    if (f->bytes->size() < end) f->bytes->resize(end);
    std::memcpy(f->bytes->data() + f->at, data, size_t(size));
    f->at = int64_t(end);
    return size;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(opaque);
    // The force flag may be or-ed into whence and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    // This asks for the size only, so the position must not move.
    if (whence == AVSEEK_SIZE) return int64_t(f->bytes->size());
    int64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? int64_t(f->bytes->size()) : 0;
    if (base + offset < 0) return AVERROR(EINVAL);
    f->at = base + offset;
    return f->at;
  }
};

class Encoder {
 public:
  Encoder(const MovieRecipe& recipe, std::vector<uint8_t>* out) : r_(recipe), file_{out} {}
  // Runs after a failure at any step too, so members may still be null, which these free calls
  // accept. The format context goes before io_, to which its pb points.
  ~Encoder() {
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&picture_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    if (format_) avformat_free_context(format_);
    if (io_) {
      // The I/O context may have replaced the buffer it was given, so the one it holds now is
      // freed.
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }

  bool Run(std::string* error) {
    error_ = error;
    // Later steps divide by framesPerSecond and size the pixel buffer from width and height.
    if (r_.width <= 0 || r_.height <= 0 || r_.framesPerSecond <= 0 || r_.frameCount <= 0)
      return Fail("bad movie size or length");
    if (avformat_alloc_output_context2(&format_, nullptr, r_.container.c_str(), nullptr) < 0 || !format_)
      return Fail("no container " + r_.container);
    auto* buffer = static_cast<uint8_t*>(av_malloc(65536));
    // The I/O context keeps the address of file_, so the Encoder must stay in place while it runs.
    io_ = avio_alloc_context(buffer, 65536, 1, &file_, nullptr, &MemoryFile::Write, &MemoryFile::Seek);
    if (!io_) return Fail("no output");
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (r_.picture && !OpenVideo()) return false;
    if (r_.sound && !OpenAudio()) return false;
    if (!video_ && !audio_) return Fail("neither picture nor sound");
    if (avformat_write_header(format_, nullptr) < 0) return Fail("header not written");
    packet_ = av_packet_alloc();
    for (int n = 0; n < r_.frameCount; ++n) {
      if (video_ && !EncodePicture(n)) return false;
      // The sound up to the end of this picture.
      const int64_t until = int64_t(n + 1) * r_.soundRate / r_.framesPerSecond;
      // At 10 pictures and 22050 samples a second, picture 0 ends at sample 2205. Sound frames of
      // 1024 reach that after three (3072), and picture 1, ending at 4410, needs two more. The
      // sound may so overrun the last picture by less than one frame.
      while (audio_ && samples_ < until)
        if (!EncodeSound()) return false;
    }
    // Encoders can hold frames back, so both are emptied before the trailer closes the file.
    if (video_ && !Drain(video_, videoStream_, nullptr)) return false;
    if (audio_ && !Drain(audio_, audioStream_, nullptr)) return false;
    if (av_write_trailer(format_) < 0) return Fail("trailer not written");
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    if (error_) *error_ = why;
    return false;
  }

  // The order matters: the global header flag must be set before the encoder opens, and the
  // stream's parameters are copied afterwards because opening fills some of them in.
  AVStream* AddStream(const AVCodec* codec, AVCodecContext* ctx) {
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(ctx, codec, nullptr) < 0) return nullptr;
    AVStream* s = avformat_new_stream(format_, nullptr);
    if (!s || avcodec_parameters_from_context(s->codecpar, ctx) < 0) return nullptr;
    s->time_base = ctx->time_base;
    return s;
  }

  bool OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name(r_.videoCodec.c_str());
    if (!codec) return Fail("no encoder " + r_.videoCodec);
    video_ = avcodec_alloc_context3(codec);
    video_->width = r_.width;
    video_->height = r_.height;
    // One tick is one picture, so a picture's number serves as its pts.
    video_->time_base = AVRational{1, r_.framesPerSecond};
    video_->framerate = AVRational{r_.framesPerSecond, 1};
    const AVPixelFormat layout = r_.fullRange ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    video_->pix_fmt = layout;
    video_->color_range = r_.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    video_->bit_rate = r_.videoBitRate;
    video_->gop_size = 12;
    video_->thread_count = 1;
    AVStream* s = AddStream(codec, video_);
    if (!s) return Fail("picture encoder not opened");
    videoStream_ = s->index;
    picture_ = av_frame_alloc();
    picture_->format = layout;
    picture_->width = r_.width;
    picture_->height = r_.height;
    if (av_frame_get_buffer(picture_, 0) < 0) return Fail("no picture buffer");
    // The J layout is the ordinary one in memory; the scaler is told the
    // range instead of the layout.
    scaler_ = sws_getContext(r_.width, r_.height, AV_PIX_FMT_BGR0, r_.width, r_.height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return Fail("no picture converter");
    if (r_.fullRange) {
      // The two 1s mark source and target as full range. Brightness 0 and 1 << 16, which is 1.0 in
      // 16.16 fixed point, for contrast and saturation leave the colours unchanged.
      const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
      sws_setColorspaceDetails(scaler_, coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
    }
    pixels_.assign(size_t(r_.width) * size_t(r_.height), 0);
    return true;
  }

  bool OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name(r_.audioCodec.c_str());
    if (!codec) return Fail("no encoder " + r_.audioCodec);
    audio_ = avcodec_alloc_context3(codec);
    // Takes the first format the encoder lists. The check after opening turns away those that
    // EncodeSound cannot fill.
    audio_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    audio_->sample_rate = r_.soundRate;
    av_channel_layout_default(&audio_->ch_layout, std::clamp(r_.soundChannels, 1, 2));
    audio_->bit_rate = 64000;
    audio_->time_base = AVRational{1, r_.soundRate};
    AVStream* s = AddStream(codec, audio_);
    if (!s) return Fail("sound encoder not opened");
    audioStream_ = s->index;
    if (audio_->sample_fmt != AV_SAMPLE_FMT_FLTP && audio_->sample_fmt != AV_SAMPLE_FMT_S16)
      return Fail("sound encoder takes another sample format");
    sound_ = av_frame_alloc();
    sound_->format = audio_->sample_fmt;
    // A frame_size of 0 means the encoder takes any number of samples, so 1024 is used.
    sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    sound_->sample_rate = r_.soundRate;
    av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    if (av_frame_get_buffer(sound_, 0) < 0) return Fail("no sound buffer");
    return true;
  }

  bool EncodePicture(int n) {
    // pixels_ is not cleared between pictures: draw finds its previous picture there, and black
    // before the first.
    if (r_.draw) {
      r_.draw(n, pixels_.data());
    } else {
      // With 10 pictures, picture 1 gets 28 and picture 9 gets 255. The max keeps a one-picture
      // movie from dividing by zero.
      const uint32_t g = uint32_t(n * 255 / std::max(r_.frameCount - 1, 1));
      std::fill(pixels_.begin(), pixels_.end(), g << 16 | g << 8 | g);
    }
    // The encoder may still refer to the last picture's buffer; this gives the frame a fresh one
    // in that case.
    if (av_frame_make_writable(picture_) < 0) return Fail("picture buffer busy");
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels_.data())};
    const int pitch[1] = {r_.width * 4};
    sws_scale(scaler_, src, pitch, 0, r_.height, picture_->data, picture_->linesize);
    picture_->pts = n;
    return Drain(video_, videoStream_, picture_);
  }

  bool EncodeSound() {
    if (av_frame_make_writable(sound_) < 0) return Fail("sound buffer busy");
    const int channels = sound_->ch_layout.nb_channels;
    for (int i = 0; i < sound_->nb_samples; ++i) {
      // The phase comes from the running sample count, so the tone goes on without a click from
      // one frame to the next.
      const double v = r_.toneLevel * std::sin(2.0 * M_PI * r_.toneHz * double(samples_ + i) / r_.soundRate);
      for (int c = 0; c < channels; ++c) {
        // FLTP keeps one plane per channel, S16 a single interleaved one: in stereo, sample 5 of
        // the right channel is at index 11.
        if (sound_->format == AV_SAMPLE_FMT_FLTP)
          reinterpret_cast<float*>(sound_->extended_data[c])[i] = float(v);
        else
          reinterpret_cast<int16_t*>(sound_->extended_data[0])[i * channels + c] = int16_t(v * 32767);
      }
    }
    // The time base is one sample, so the count of samples already sent is this frame's pts.
    sound_->pts = samples_;
    samples_ += sound_->nb_samples;
    return Drain(audio_, audioStream_, sound_);
  }

  // Sends one frame, or null to flush, and writes whatever packets are ready; one frame may yield
  // none or several.
  bool Drain(AVCodecContext* ctx, int stream, const AVFrame* frame) {
    if (avcodec_send_frame(ctx, frame) < 0) return Fail("encoder refused a frame");
    int r;
    while ((r = avcodec_receive_packet(ctx, packet_)) >= 0) {
      // Must come before the rescaling below, while the pts is still the picture number. Sound
      // packets are left as they are.
      if (ctx == video_ && r_.spoil && r_.spoil(int(packet_->pts))) {
        if (av_packet_make_writable(packet_) < 0) return Fail("packet not spoilt");
        for (int i = 0; i < packet_->size; ++i) packet_->data[i] = uint8_t(i * 37 % 251);
      }
      // Writing the header may have changed the stream's time base. In one of 1/1000, picture 3 at
      // 10 a second goes from pts 3 to 300.
      av_packet_rescale_ts(packet_, ctx->time_base, format_->streams[stream]->time_base);
      packet_->stream_index = stream;
      // The muxer takes over the packet's data and leaves packet_ blank, ready for the next
      // receive.
      if (av_interleaved_write_frame(format_, packet_) < 0) return Fail("packet not written");
    }
    // EAGAIN means the encoder wants another frame, EOF that a flush is complete; both are normal
    // ends.
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? true : Fail("encoder failed");
  }

  MovieRecipe r_;
  MemoryFile file_;
  std::string* error_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  int videoStream_ = -1, audioStream_ = -1;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<uint32_t> pixels_;
  int64_t samples_ = 0;
};

}  // namespace

bool EncodeMovie(const MovieRecipe& recipe, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  Encoder encoder(recipe, out);
  if (encoder.Run(error)) return true;
  // A failed run may have left part of a file here.
  out->clear();
  return false;
}

#else

bool EncodeMovie(const MovieRecipe&, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  if (error) *error = "this build has no movie libraries";
  return false;
}

#endif

}  // namespace platform
