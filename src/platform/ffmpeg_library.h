// The movie libraries, opened at run time rather than linked with the
// program: with their codecs they are well over a hundred shared libraries,
// whose loading would otherwise come before the first picture of every
// start; a thread of their own opens them beside the start
// (platform/movie_input.h). The functions the movie code
// calls are looked up once; inside platform::movie each name below stands
// for its looked-up function (an object, so that argument-dependent lookup
// does not reach past it to the library's own declaration).
#pragma once

#if GAME_HAVE_FFMPEG

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#define GAME_FFMPEG_FUNCTIONS(X)                                                                                     \
  X(av_channel_layout_check)                                                                                          \
  X(av_channel_layout_compare) X(av_channel_layout_copy) X(av_channel_layout_default) X(av_channel_layout_uninit)     \
  X(av_find_best_stream) X(av_find_input_format) X(av_frame_alloc) X(av_frame_free) X(av_frame_get_buffer)            \
  X(av_frame_move_ref) X(av_frame_unref) X(av_free) X(av_freep) X(av_log_format_line) X(av_log_set_callback)          \
  X(av_malloc) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(av_rescale)                 \
  X(av_rescale_q) X(avcodec_alloc_context3) X(avcodec_find_decoder) X(avcodec_flush_buffers)                         \
  X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)                 \
  X(avcodec_send_packet) X(avformat_alloc_context) X(avformat_close_input) X(avformat_find_stream_info)              \
  X(avformat_open_input) X(avformat_seek_file) X(avio_alloc_context) X(avio_context_free) X(swr_alloc_set_opts2)     \
  X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init) X(sws_freeContext) X(sws_getCachedContext)         \
  X(sws_scale)

namespace platform::movie {

struct FfmpegFunctions {
#define GAME_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  GAME_FFMPEG_FUNCTIONS(GAME_FFMPEG_POINTER)
#undef GAME_FFMPEG_POINTER
};

// Opens the libraries on the first call (from any thread; later calls wait
// for the first); false when one of them or one of the functions is missing,
// and then no movie plays.
bool LoadFfmpeg();
// The functions, after LoadFfmpeg answered true.
const FfmpegFunctions& Ffmpeg();

#define GAME_FFMPEG_CALL(name)                                                 \
  inline constexpr struct {                                                    \
    template <typename... Args>                                                \
    auto operator()(Args... args) const {                                      \
      return Ffmpeg().name(args...);                                           \
    }                                                                          \
  } name{};
GAME_FFMPEG_FUNCTIONS(GAME_FFMPEG_CALL)
#undef GAME_FFMPEG_CALL

}  // namespace platform::movie

#endif
