// Decodes one open music file piece by piece: each Decode gives at most 4096
// 16-bit samples (interleaved, 44100 Hz stereo: the music buffers' format) in
// the decoder's own output area, reading the file in pieces of 4096 bytes as
// the stream needs them. A mono stream or one of another rate is converted
// on the way; a 44100 Hz stereo one comes out as the stream holds it.
#pragma once

#include <vorbis/codec.h>

#include <cstdint>

#include "sound/music_resampler.h"

class IMusicFile;

class COggDecoder {
 public:
  COggDecoder() = default;
  ~COggDecoder() { Close(); }
  COggDecoder(const COggDecoder&) = delete;
  COggDecoder& operator=(const COggDecoder&) = delete;

  // 1 when the headers were read (the file is not owned and must outlive the
  // decoding); 0 leaves the decoder closed, with the reason in Refusal.
  int Open(IMusicFile* file);
  const char* Refusal() const { return refusal_; }
  // Bytes of PCM now in the output area; 0 at the end of the stream, or when
  // no stream is open.
  int32_t Decode();
  const uint8_t* GetOutput() const { return output_; }
  void Close();

 private:
  bool ReadPiece();
  // The synthesis' next samples (planar, in *pcm), decoding packets and
  // reading pages as needed; 0 at the end of the stream.
  int NextSamples(float*** pcm);

  static constexpr long kMinRate = 1000, kMaxRate = 192000;
  static constexpr int64_t kOutputFrames = 2048;

  IMusicFile* file_ = nullptr;
  ogg_sync_state sync_{};
  ogg_stream_state stream_{};
  ogg_page page_{};
  ogg_packet packet_{};
  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  // What is set up: the sync layer, the stream and headers, the synthesis.
  bool syncInit_ = false, streamInit_ = false, synthesisInit_ = false;
  int blockSamples_ = 0;
  bool needData_ = false, needPacket_ = true, needSynthesis_ = true;
  bool lastReadEmpty_ = false;
  int channels_ = 0;
  bool converting_ = false, finished_ = false;
  sound::CMusicResampler resampler_;
  int16_t piece_[2 * kOutputFrames];
  char refusal_[80] = "";
  uint8_t output_[4 * kOutputFrames];
};
