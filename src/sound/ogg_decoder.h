// Decodes one open music file piece by piece: each Decode gives at most 4096
// 16-bit samples (interleaved) in the decoder's own output area, reading the
// file in pieces of 4096 bytes as the stream needs them. Only 44100 Hz stereo
// streams are taken, the format of the music buffers.
#pragma once

#include <vorbis/codec.h>

#include <cstdint>

class IMusicFile;

class COggDecoder {
 public:
  COggDecoder() = default;
  ~COggDecoder() { Close(); }
  COggDecoder(const COggDecoder&) = delete;
  COggDecoder& operator=(const COggDecoder&) = delete;

  // 1 when the headers were read (the file is not owned and must outlive the
  // decoding); 0 leaves the decoder closed.
  int Open(IMusicFile* file);
  // Bytes of PCM now in the output area; 0 at the end of the stream, or when
  // no stream is open.
  int32_t Decode();
  const uint8_t* GetOutput() const { return output_; }
  void Close();

 private:
  bool ReadPiece();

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
  uint8_t output_[8192];
};
